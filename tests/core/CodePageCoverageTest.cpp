// The characters a code page cannot hold, and the catalogue rows that hold a whole text.

#include "core/CodePageCoverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "core/CodePage.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

struct LostCase {
    const char* name;
    const char16_t* text;
    int codePage;
    const char16_t* lost;
};

class LostCharacters : public ::testing::TestWithParam<LostCase> {};

TEST_P(LostCharacters, AreThoseThatBecomeQuestionMarks) {
    const LostCase& c = GetParam();
    const Result<std::u16string> lost = CharactersNotInCodePage(c.text, c.codePage);
    ASSERT_TRUE(lost.ok()) << Utf16ToUtf8(lost.error());
    EXPECT_EQ(*lost, c.lost);
    // The bytes sent hold one "?" per lost character beyond the question marks typed.
    const std::string bytes = WideToCodePage(c.text, c.codePage).value_or("");
    const std::u16string text = c.text;
    const auto typed = std::count(text.begin(), text.end(), u'?');
    EXPECT_GE(std::count(bytes.begin(), bytes.end(), '?') - typed,
              static_cast<long>(CharacterCount(*lost)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LostCharacters,
    ::testing::Values(LostCase{"AsciiInCp437", u"TOTAL 12.50", 437, u""},
                      LostCase{"TypedQuestionMarkIsNoLoss", u"WHY?", 437, u""},
                      LostCase{"EachOnceInTheOrderSeen", u"\u03BB\u20AC\u03BBx\u20AC", 437,
                               u"\u03BB\u20AC"},
                      LostCase{"EuroInWindows1252", u"\u20AC 5", 1252, u""},
                      LostCase{"ChineseInCp437", u"A\u4F60", 437, u"\u4F60"},
                      LostCase{"ChineseInBig5", u"\u4F60\u597D", 950, u""},
                      LostCase{"HangulInBig5", u"\uD55C", 950, u"\uD55C"},
                      LostCase{"APairIsOneCharacter", u"a\U0001F600b", 437, u"\U0001F600"},
                      LostCase{"APairInAMultiBytePage", u"\U0001F600", 936, u"\U0001F600"},
                      LostCase{"GreekInIso8859_7", u"\u03A9\u03BB", 28597, u""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LostCharacters, APageTheToolDoesNotKnowFails) {
    EXPECT_FALSE(CharactersNotInCodePage(u"A", 1).ok());
    EXPECT_FALSE(CountCharactersNotInCodePage(u"A", 1).ok());
}

// Every occurrence counts, as every one becomes a "?" on the display.
TEST(LostCharacters, AreCountedEachTimeTheyOccur) {
    const std::tuple<const char16_t*, int, std::size_t> cases[] = {
        {u"\u0414\u043E\u0431\u0440\u043E", 437, 5},  // "Добро": 4 letters, 5 characters
        {u"\u0414\u043E\u0431\u0440\u043E "
         u"\u043F\u043E\u0436\u0430\u043B\u043E\u0432\u0430\u0442\u044C",
         437, 15},
        {u"\u0414\u043E\u0431\u0440\u043E", 866, 0},
        {u"\u03BB\u20AC\u03BBx\u20AC", 437, 4},
        {u"a\U0001F600b\U0001F600", 437, 2},
        {u"WHY?", 437, 0},
    };
    for (const auto& [text, page, count] : cases) {
        EXPECT_EQ(CountCharactersNotInCodePage(text, page).value_or(99), count)
            << Utf16ToUtf8(text) << " in " << page;
    }
}

TEST(CodePageRowsHolding, OnlyPagesThatHoldEveryCharacter) {
    const std::vector<int> greek = CodePageRowsHolding(u"\u03BB\u03A9");
    const auto has = [&](int row) {
        return std::find(greek.begin(), greek.end(), row) != greek.end();
    };
    EXPECT_TRUE(has(1));   // CP737
    EXPECT_TRUE(has(2));   // CP737_S: the same page, its own row
    EXPECT_TRUE(has(3));   // CP737_S1 converts through ISO 8859-7
    EXPECT_TRUE(has(22));  // WCP1253
    EXPECT_FALSE(has(0));  // CP437 has the omega but not the lambda
    EXPECT_FALSE(has(4));  // CP850
    EXPECT_TRUE(std::is_sorted(greek.begin(), greek.end()));
    // Greek, Thai and Arabic together: no page of the catalogue.
    EXPECT_TRUE(CodePageRowsHolding(u"\u03BB\u0E01\u0634").empty());
    EXPECT_EQ(CodePageRowsHolding(u"ABC").front(), 0);
}

TEST(CoverageTexts, CountAndLists) {
    EXPECT_EQ(CharactersBecomeText(1), u"1 character becomes ?");
    EXPECT_EQ(CharactersBecomeText(2), u"2 characters become ?");
    EXPECT_EQ(CharacterList(u"\u03BB\U0001F600\u20AC"), u"\u03BB \U0001F600 \u20AC");
    EXPECT_EQ(CharacterCount(u"\u03BB\U0001F600"), 2u);
    EXPECT_EQ(CodePageRowNames({1, 22}), u"CP737, WCP1253");
}

}  // namespace
}  // namespace zoptra

#include "core/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zoptra {
namespace {

TEST(UtfTest, RoundTripsAcrossPlanes) {
    const std::u16string text = u"A\u00E9\u4F60\U0001F600z";
    const std::string utf8 = "A\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x98\x80z";
    EXPECT_EQ(Utf16ToUtf8(text), utf8);
    EXPECT_EQ(Utf8ToUtf16(utf8), text);
}

TEST(UtfTest, BrokenInputBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {"\xFF", u"\uFFFD"},
        {"a\xC3", u"a\uFFFD"},                              // truncated
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {std::string("\0", 1), std::u16string(1, u'\0')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.text);
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(UtfTest, Latin1IsOneByteOneCharacter) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::u16string text = Latin1ToText(all);
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(text[0xE9], u'\u00E9');
    EXPECT_EQ(TextToLatin1(text), all);
    EXPECT_EQ(TextToLatin1(u"a\u20ACb"), "a?b");
}

}  // namespace
}  // namespace zoptra

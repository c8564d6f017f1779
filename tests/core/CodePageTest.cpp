#include "core/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Catalogues.h"

namespace zoptra {
namespace {

std::string Encode(std::u16string_view text, int codePage) {
    auto bytes = WideToCodePage(text, codePage);
    EXPECT_TRUE(bytes.ok()) << codePage;
    return bytes.value_or("<failed>");
}

std::u16string Decode(std::string_view bytes, int codePage) {
    auto text = CodePageToWide(bytes, codePage);
    EXPECT_TRUE(text.ok()) << codePage;
    return text.value_or(u"<failed>");
}

// Published code-page assignments, independent of the converter.
struct KnownCharacter {
    int codePage;
    std::u16string text;
    std::string bytes;
};

const std::vector<KnownCharacter> kKnown = {
    {437, u"\u00E9", "\x82"},      // é
    {437, u"\u2588", "\xDB"},      // full block
    {1252, u"\u20AC", "\x80"},     // €
    {1252, u"\u00FF", "\xFF"},     // ÿ
    {936, u"\u4F60", "\xC4\xE3"},  // 你
    {936, u"\u4F60\u597D", "\xC4\xE3\xBA\xC3"},
    {936, u"\u20AC", "\x80"},      // € is a single byte in 936
    {936, u"\u3000", "\xA1\xA1"},  // ideographic space
    {866, u"\u0416", "\x86"},      // Ж
    {866, u"\u044F", "\xEF"},      // я
    {850, u"\u00C7", "\x80"},      // Ç
    {852, u"\u0141", "\x9D"},      // Ł
    {737, u"\u0391", "\x80"},      // Α
    {28597, u"\u0391", "\xC1"},    // Α in ISO 8859-7
    {1251, u"\u0416", "\xC6"},     // Ж
    {1253, u"\u03A9", "\xD9"},     // Ω
    {1257, u"\u0160", "\xD0"},     // Š
    {874, u"\u0E01", "\xA1"},      // ก
    {932, u"\u3042", "\x82\xA0"},  // あ
    {932, u"\uFF71", "\xB1"},      // half-width ｱ: one byte
    {949, u"\uAC00", "\xB0\xA1"},  // 가
    {950, u"\u4E00", "\xA4\x40"},  // 一
    {1255, u"\u05D0", "\xE0"},     // א
    {1256, u"\u0627", "\xC7"},     // ا
    {1250, u"\u0158", "\xD8"},     // Ř
    {1258, u"\u0110", "\xD0"},     // Đ
};

TEST(CodePageTest, PublishedCharactersEncodeAndDecode) {
    for (const auto& c : kKnown) {
        SCOPED_TRACE(c.codePage);
        EXPECT_EQ(Encode(c.text, c.codePage), c.bytes);
        EXPECT_EQ(Decode(c.bytes, c.codePage), c.text);
    }
}

TEST(CodePageTest, EveryCataloguePageOpensAndKeepsAscii) {
    const std::u16string ascii = u"Hello, display 0123!";
    for (const auto& row : CodePages) {
        SCOPED_TRACE(row.CodePageName);
        EXPECT_EQ(Encode(ascii, row.CodePageName), "Hello, display 0123!");
        EXPECT_EQ(Decode("Hello, display 0123!", row.CodePageName), ascii);
    }
}

TEST(CodePageTest, UnmappableCharacterBecomesOneQuestionMarkEach) {
    struct Case {
        int codePage;
        std::u16string text;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {437, u"A\u4F60B", "A?B"},
        {1252, u"\u0416\u0416", "??"},
        {866, u"x\u20ACy", "x?y"},
        {936, u"\u0E01", "?"},
        {932, u"a\u0416\u0E01b", "a\x84\x47?b"},
        {1252, u"\U0001F600", "?"},  // a surrogate pair is one character
        {936, u"\U0001F600z", "?z"},
        {1252, std::u16string(1, char16_t(0xD800)) + u"a", "?a"},  // lone surrogate
        {950, std::u16string(1, char16_t(0xDC00)), "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        EXPECT_EQ(Encode(c.text, c.codePage), c.bytes);
    }
}

TEST(CodePageTest, EveryByteOfASingleBytePageSurvivesDecodeThenEncode) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    for (const auto& row : CodePages) {
        if (!IsSingleByteCodePage(row.CodePageName))
            continue;
        SCOPED_TRACE(row.CodePageName);
        const std::u16string text = Decode(all, row.CodePageName);
        ASSERT_EQ(text.size(), 256u);
        EXPECT_EQ(Encode(text, row.CodePageName), all);
    }
}

TEST(CodePageTest, UndefinedSingleBytesDecodeToTheirOwnCodePoint) {
    // 0x81, 0x8D, 0x8F, 0x90, 0x9D are unassigned in 1252 and read as U+0081 ... U+009D.
    EXPECT_EQ(Decode("\x81\x8D\x8F\x90\x9D", 1252), u"\u0081\u008D\u008F\u0090\u009D");
    EXPECT_EQ(Encode(u"\u0081\u009D", 1252), "\x81\x9D");
    // U+0081 has no byte in CP437 (where 0x81 is ü): unmappable there.
    EXPECT_EQ(Encode(u"\u0081", 437), "?");
}

TEST(CodePageTest, UndefinedByteWhoseCodePointIsTakenUsesAPrivateStandIn) {
    // CP857 leaves 0xD5 undefined, but holds U+00D5 (Õ) at 0xE5.
    EXPECT_EQ(Decode("\xD5", 857), u"\uF8D5");
    EXPECT_EQ(Encode(u"\uF8D5\u00D5", 857), "\xD5\xE5");
    // Stand-ins of other pages are no characters here.
    EXPECT_EQ(Encode(u"\uF8D5", 850), "?");
}

TEST(CodePageTest, BytesOfMultiBytePagesSurviveDecodeThenEncode) {
    const std::vector<std::string> samples = {
        "\xC4\xE3\xBA\xC3",  // valid pairs
        "\xA1",              // lone lead byte at the end
        "\xA1\x20\xA1",      // lead byte followed by a byte that cannot trail
        "\xFF\xFF\x80\x81",  // bytes that never start a character
        "ab\x81"
        "9cd",  // a lead byte with an ASCII digit after it
        std::string("\x00\xB0\x00", 3),
    };
    for (int codePage : {932, 936, 949, 950}) {
        for (const auto& sample : samples) {
            SCOPED_TRACE(::testing::Message() << codePage << " " << sample.size());
            EXPECT_EQ(Encode(Decode(sample, codePage), codePage), sample);
        }
    }
}

TEST(CodePageTest, EmptyInputsGiveOneZero) {
    for (int codePage : {437, 936, 1252}) {
        EXPECT_EQ(Encode(u"", codePage), std::string(1, '\0'));
        EXPECT_EQ(Decode("", codePage), std::u16string(1, u'\0'));
    }
}

TEST(CodePageTest, ZeroBytesAndCharactersPassThrough) {
    EXPECT_EQ(Encode(std::u16string(u"a\0b", 3), 437), std::string("a\0b", 3));
    EXPECT_EQ(Decode(std::string("a\0b", 3), 936), std::u16string(u"a\0b", 3));
}

TEST(CodePageTest, UnknownCodePageIsAnErrorValue) {
    for (int codePage : {0, 1, 65001, 20127, -437, 99999}) {
        const auto encoded = WideToCodePage(u"a", codePage);
        ASSERT_FALSE(encoded.ok());
        EXPECT_NE(encoded.error().find(u"not available"), std::u16string::npos);
        EXPECT_FALSE(CodePageToWide("a", codePage).ok());
    }
}

TEST(CodePageTest, IconvNames) {
    EXPECT_EQ(IconvNameOfCodePage(28597), "ISO-8859-7");
    EXPECT_EQ(IconvNameOfCodePage(1254), "CP1254");
    EXPECT_FALSE(IconvNameOfCodePage(65001).has_value());
    EXPECT_TRUE(IsSingleByteCodePage(866));
    EXPECT_FALSE(IsSingleByteCodePage(950));
}

}  // namespace
}  // namespace zoptra

namespace zoptra {
namespace {

// Every lead byte with every following byte, in one string, so that undefined pairs, lone
// leads and valid characters meet at every boundary.
std::string AllBytePairs() {
    std::string all;
    for (int lead = 0x80; lead < 0x100; ++lead) {
        for (int next = 0; next < 0x100; ++next) {
            all.push_back(static_cast<char>(lead));
            all.push_back(static_cast<char>(next));
        }
    }
    return all;
}

TEST(CodePageTest, AllBytePairsOfGbkAndUhcSurviveDecodeThenEncode) {
    const std::string all = AllBytePairs();
    for (int codePage : {936, 949}) {
        SCOPED_TRACE(codePage);
        EXPECT_EQ(Encode(Decode(all, codePage), codePage), all);
    }
}

// 932 and 950 map some characters from two byte pairs (NEC/IBM duplicates, Big5 duplicates);
// those come back as the preferred pair, but the text itself is stable.
TEST(CodePageTest, EachBytePairOfShiftJisAndBig5GivesAStableText) {
    const std::string all = AllBytePairs();
    for (int codePage : {932, 950}) {
        int unstable = 0;
        for (std::size_t i = 0; i < all.size(); i += 2) {
            const std::u16string text = Decode(all.substr(i, 2), codePage);
            if (Decode(Encode(text, codePage), codePage) != text)
                ++unstable;
        }
        EXPECT_EQ(unstable, 0) << codePage;
    }
    EXPECT_EQ(Encode(Decode("\x87\x90", 932), 932), "\x81\xE0");  // U+2252
}

}  // namespace
}  // namespace zoptra

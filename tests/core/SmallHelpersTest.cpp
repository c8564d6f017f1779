// Bits, colours, cipher block padding and text padding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Bits.h"
#include "core/BlockPad.h"
#include "core/Colour.h"
#include "core/TextPad.h"

namespace zoptra {
namespace {

TEST(BitsTest, GetBitCountsFromOne) {
    EXPECT_TRUE(GetBit(0x02, 2));
    EXPECT_FALSE(GetBit(0x02, 1));
    EXPECT_TRUE(GetBit(0x80, 8));
    EXPECT_TRUE(GetBit(0x01, 1));
    EXPECT_FALSE(GetBit(0xFF, 0));
    EXPECT_FALSE(GetBit(0xFF, 9));
}

TEST(BitsTest, SetBitChangesOnlyItsBit) {
    struct Case {
        std::uint8_t before;
        std::uint8_t bit;
        bool on;
        std::uint8_t after;
    };
    const std::vector<Case> cases = {
        {0x00, 1, true, 0x01}, {0x00, 8, true, 0x80}, {0xFF, 3, false, 0xFB},
        {0x04, 3, true, 0x04}, {0x10, 0, true, 0x10}, {0x10, 9, false, 0x10},
    };
    for (const auto& c : cases) {
        std::uint8_t v = c.before;
        SetBit(v, c.bit, c.on);
        EXPECT_EQ(v, c.after) << int(c.before) << " bit " << int(c.bit);
    }
}

TEST(BitsTest, IndexOfTextIsExactAndBounded) {
    const std::vector<std::string> names = {"TQ410", "tq410", "TQ800", "TQ410"};
    EXPECT_EQ(IndexOfText(names, 3, "TQ410"), 0);
    EXPECT_EQ(IndexOfText(names, 3, "tq410"), 1);
    EXPECT_EQ(IndexOfText(names, 1, "TQ800"), -1);  // beyond highIndex
    EXPECT_EQ(IndexOfText(names, 99, "TQ800"), 2);  // clamped
    EXPECT_EQ(IndexOfText(names, 3, "TQ41"), -1);
    EXPECT_EQ(IndexOfText(names, -1, "TQ410"), -1);
    EXPECT_TRUE(IntToBool(-7));
    EXPECT_FALSE(IntToBool(0));
}

TEST(ColourTest, ConversionsBetween888And565) {
    struct Case {
        std::int32_t colour;
        std::uint16_t rgb565;
    };
    const std::vector<Case> to565 = {
        {0x0000FF, 0xF800}, {0xFF0000, 0x001F}, {0x00FF00, 0x07E0},
        {0xFFFFFF, 0xFFFF}, {0x563412, 0x11AA}, {0x000000, 0x0000},
    };
    for (const auto& c : to565)
        EXPECT_EQ(Rgb888To565(c.colour), c.rgb565) << c.colour;
    const std::vector<Case> to888 = {
        {0xF8FCF8, 0xFFFF},
        {0x0000F8, 0xF800},
        {0xF8FC00, 0x07FF},
        {0xF80000, 0x001F},
    };
    for (const auto& c : to888)
        EXPECT_EQ(Rgb565To888(c.rgb565), c.colour) << c.rgb565;
}

// Red is the low byte: the colour commands send red, green, blue in that order.
TEST(ColourTest, ChannelsOfA24BitColour) {
    struct Case {
        std::int32_t colour;
        std::uint8_t red, green, blue;
    };
    const std::vector<Case> cases = {
        {0x0000FF, 0xFF, 0, 0},
        {0x563412, 0x12, 0x34, 0x56},
        {static_cast<std::int32_t>(0xFF00FF00u), 0, 0xFF, 0},  // bits above 24 are no channel
    };
    for (const auto& c : cases) {
        const ColourChannels channels = ChannelsOfColour(c.colour);
        EXPECT_EQ(channels.red, c.red) << c.colour;
        EXPECT_EQ(channels.green, c.green) << c.colour;
        EXPECT_EQ(channels.blue, c.blue) << c.colour;
        EXPECT_EQ(ColourOfChannels(channels), c.colour & 0x00FFFFFF) << c.colour;
    }
}

TEST(BlockPadTest, PadsWithItsLengthAndUndoes) {
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u}) {
        const std::string data(length, 'a');
        const std::string padded = PadBlock16(data, false);
        const std::size_t n = 16 - length % 16;
        ASSERT_EQ(padded.size(), length + n) << length;
        EXPECT_EQ(padded.substr(length), std::string(n, static_cast<char>(n))) << length;
        EXPECT_EQ(UnpadBlock16(padded, false), data) << length;
    }
    EXPECT_EQ(PadBlock16("abc", true), "abc");
    EXPECT_EQ(UnpadBlock16("abc\x01", true), "abc\x01");
}

TEST(BlockPadTest, UnpadTrustsTheLastByte) {
    EXPECT_EQ(UnpadBlock16("", false), "");
    EXPECT_EQ(UnpadBlock16("ab\x05", false), "");  // n beyond the length
    EXPECT_EQ(UnpadBlock16("ab\x03", false), "");  // n equal to the length
    EXPECT_EQ(UnpadBlock16("abcd\x02", false), "abc");
    EXPECT_EQ(UnpadBlock16(std::string("abc\0", 4), false), std::string("abc\0", 4));
}

TEST(TextPadTest, PadAndIndentNeverCut) {
    EXPECT_EQ(PadUnicodeText(u"ABC", 20, u' '), u"ABC" + std::u16string(17, u' '));
    EXPECT_EQ(PadUnicodeText(std::u16string(25, u'x'), 20, u' '), std::u16string(25, u'x'));
    EXPECT_EQ(PadUnicodeText(u"ab", -1, u' '), u"ab");
    EXPECT_EQ(PadUnicodeText(u"", 3, u'*'), u"***");
    EXPECT_EQ(IndentText(u"ab", 3, u'-'), u"---ab");
    EXPECT_EQ(IndentText(u"ab", 0, u'-'), u"ab");
    EXPECT_EQ(IndentText(u"ab", -2, u'-'), u"ab");
    EXPECT_EQ(PadText("ab", 4, '.'), "ab..");
    EXPECT_EQ(PadText("abcdef", 4, '.'), "abcdef");
    EXPECT_EQ(PadText(std::string("\0", 1), 2, '\0'), std::string(2, '\0'));
}

TEST(TextPadTest, CentreInTwenty) {
    struct Case {
        std::u16string text;
        std::u16string centred;
    };
    const std::vector<Case> cases = {
        {u"HELLO", u"       HELLO        "},  // 15 blanks: 7 before, 8 after
        {u"ABCD", u"        ABCD        "},   // 16 blanks: 8 each
        {u"", u"                    "},
        {std::u16string(19, u'x'), std::u16string(19, u'x') + u" "},
        {std::u16string(22, u'x'), std::u16string(22, u'x')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CentreText(c.text), c.centred);
        EXPECT_EQ(CentreText(c.text).size(), std::max<std::size_t>(20, c.text.size()));
    }
}

TEST(TextPadTest, RemoveChar) {
    EXPECT_EQ(RemoveChar(u"TQ-410-MK", u'-'), u"TQ410MK");
    EXPECT_EQ(RemoveChar(u"---", u'-'), u"");
    EXPECT_EQ(RemoveChar(u"abc", u'-'), u"abc");
}

}  // namespace
}  // namespace zoptra

// The glyphs are the right ones, drawn where they belong: cells of width x height pixels, row by
// row, each row padded to whole bytes, the leftmost pixel in the most significant bit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/BuiltinResources.h"

namespace zoptra {
namespace {

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool empty() const { return right <= left; }
};

class FontView {
  public:
    FontView(std::string_view name, int width, int height, int glyphs)
        : name_(name), width_(width), height_(height), rowBytes_((width + 7) / 8) {
        const auto bytes = BuiltinResourceBytes(name);
        const std::size_t size = static_cast<std::size_t>(glyphs * rowBytes_ * height);
        if (bytes && bytes->size() == size) {
            bytes_ = *bytes;
        }
    }

    bool ok() const { return !bytes_.empty(); }
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }

    std::string_view Glyph(int index) const {
        const std::size_t size = static_cast<std::size_t>(rowBytes_ * height_);
        return bytes_.substr(static_cast<std::size_t>(index) * size, size);
    }
    bool Ink(int index, int x, int y) const {
        const auto byte = static_cast<unsigned char>(
            Glyph(index)[static_cast<std::size_t>(y * rowBytes_ + x / 8)]);
        return (byte & (0x80 >> (x % 8))) != 0;
    }
    int InkCount(int index) const {
        int count = 0;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                count += Ink(index, x, y) ? 1 : 0;
            }
        }
        return count;
    }
    Box InkBox(int index) const {
        Box box{width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (Ink(index, x, y)) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
            }
        }
        return box.right == 0 ? Box{} : box;
    }

  private:
    std::string name_;
    int width_;
    int height_;
    int rowBytes_;
    std::string_view bytes_;
};

struct FontCase {
    const char* name;
    int width;
    int height;
};

constexpr FontCase kCp437Fonts[] = {
    {"CP437_480X272", 24, 48},      {"CP437_800X480", 40, 80},      {"CP437_40X40_800X480", 40, 40},
    {"MINI_CP437_480X272", 16, 32}, {"MINI_CP437_800X480", 24, 48},
};

TEST(Glyphs, Cp437SpaceIsBlankAndPrintablesAreInked) {
    for (const FontCase& f : kCp437Fonts) {
        const FontView font(f.name, f.width, f.height, 256);
        ASSERT_TRUE(font.ok()) << f.name;
        SCOPED_TRACE(f.name);
        EXPECT_EQ(font.InkCount(0x20), 0);
        EXPECT_GT(font.InkCount(0x41), 0);
        for (int code = 0x00; code < 0x20; ++code) {
            EXPECT_EQ(font.InkCount(code), 0) << "control " << code;
        }
        for (int code = 0x21; code < 0x7F; ++code) {
            EXPECT_GT(font.InkCount(code), 0) << "code " << code;
        }
    }
}

TEST(Glyphs, LettersAndDigitsAreAllDifferent) {
    for (const FontCase& f : kCp437Fonts) {
        const FontView font(f.name, f.width, f.height, 256);
        ASSERT_TRUE(font.ok()) << f.name;
        for (const auto& [first, last] :
             {std::pair{0x30, 0x39}, std::pair{0x41, 0x5A}, std::pair{0x61, 0x7A}}) {
            for (int a = first; a <= last; ++a) {
                for (int b = a + 1; b <= last; ++b) {
                    EXPECT_NE(font.Glyph(a), font.Glyph(b)) << f.name << " " << a << " " << b;
                }
            }
        }
    }
}

TEST(Glyphs, AsciiGlyphsAreCentredAndKeepOffTheSides) {
    for (const FontCase& f : kCp437Fonts) {
        const FontView font(f.name, f.width, f.height, 256);
        ASSERT_TRUE(font.ok()) << f.name;
        for (int code = 0x21; code < 0x7F; ++code) {
            const Box box = font.InkBox(code);
            const int leftGap = box.left;
            const int rightGap = f.width - box.right;
            EXPECT_LE(std::abs(leftGap - rightGap), 1) << f.name << " code " << code;
            EXPECT_GE(std::min(leftGap, rightGap), 1) << f.name << " code " << code;
        }
        // Legible: a capital stands at least 40 % of the cell high.
        const Box h = font.InkBox('H');
        EXPECT_GE((h.bottom - h.top) * 10, f.height * 4) << f.name;
    }
}

TEST(Glyphs, LettersShareABaselineAndDescendersGoBelowIt) {
    for (const FontCase& f : kCp437Fonts) {
        const FontView font(f.name, f.width, f.height, 256);
        ASSERT_TRUE(font.ok()) << f.name;
        const int baseline = font.InkBox('H').bottom;
        for (const char c : {'x', 'n', 'E', 'z'}) {
            EXPECT_NEAR(font.InkBox(c).bottom, baseline, 1) << f.name << " " << c;
        }
        EXPECT_GT(font.InkBox('p').bottom, baseline + 1) << f.name;
        EXPECT_LT(font.InkBox('x').top, f.height) << f.name;
        EXPECT_GT(font.InkBox('x').top, font.InkBox('H').top) << f.name;  // x is lower case
    }
}

TEST(Glyphs, BoxDrawingJoinsItsNeighbours) {
    for (const FontCase& f : kCp437Fonts) {
        const FontView font(f.name, f.width, f.height, 256);
        ASSERT_TRUE(font.ok()) << f.name;
        SCOPED_TRACE(f.name);
        const Box horizontal = font.InkBox(0xC4);  // single horizontal line
        EXPECT_EQ(horizontal.left, 0);
        EXPECT_EQ(horizontal.right, f.width);
        const Box vertical = font.InkBox(0xB3);  // single vertical line
        EXPECT_EQ(vertical.top, 0);
        EXPECT_EQ(vertical.bottom, f.height);
        EXPECT_EQ(font.InkCount(0xDB), f.width * f.height);  // full block
    }
}

// The left half block shows the bit order: its left half inked, the leftmost pixel in the
// most significant bit of the first byte of each row.
TEST(Glyphs, RowsRunFromTheMostSignificantBit) {
    struct Case {
        FontCase font;
        const char* row;
    };
    const Case cases[] = {
        {{"CP437_800X480", 40, 80}, "\xFF\xFF\xF0\x00\x00"},
        {{"CP437_40X40_800X480", 40, 40}, "\xFF\xFF\xF0\x00\x00"},
        {{"CP437_480X272", 24, 48}, "\xFF\xF0\x00"},
        {{"MINI_CP437_800X480", 24, 48}, "\xFF\xF0\x00"},
        {{"MINI_CP437_480X272", 16, 32}, "\xFF\x00"},
    };
    for (const Case& c : cases) {
        const FontView font(c.font.name, c.font.width, c.font.height, 256);
        ASSERT_TRUE(font.ok()) << c.font.name;
        const std::string_view glyph = font.Glyph(0xDD);
        const std::size_t rowBytes = static_cast<std::size_t>(c.font.width / 8);
        for (int y = 0; y < c.font.height; ++y) {
            EXPECT_EQ(glyph.substr(static_cast<std::size_t>(y) * rowBytes, rowBytes),
                      std::string_view(c.row, rowBytes))
                << c.font.name << " row " << y;
        }
    }
}

TEST(Glyphs, Cp866NeighboursDiffer) {
    const FontCase fonts[] = {
        {"CP866_480X272", 24, 48},      {"CP866_800X480", 40, 80},
        {"MINI_CP866_480X272", 16, 32}, {"MINI_CP866_800X480", 24, 48},
        {"CP866_AT_800X480", 40, 80},
    };
    for (const FontCase& f : fonts) {
        const FontView font(f.name, f.width, f.height, 256);
        ASSERT_TRUE(font.ok()) << f.name;
        EXPECT_GT(font.InkCount(0x86), 0) << f.name;
        EXPECT_GT(font.InkCount(0x87), 0) << f.name;
        EXPECT_NE(font.Glyph(0x86), font.Glyph(0x87)) << f.name;
    }
}

// Each page's own script is drawn (from a fallback font where the main one lacks it), and the
// codes a page leaves undefined stay blank.
TEST(Glyphs, EveryPageDrawsItsScript) {
    struct Case {
        const char* name;
        int code;
        bool inked;
    };
    const Case cases[] = {
        {"WCP1255_800X480", 0xE0, true},  // alef
        {"WCP1256_800X480", 0xC7, true},  // alef
        {"CP864_480X272", 0xC1, true},    // hamza
        {"CP874_800X480", 0xA1, true},    // ko kai
        {"MINI_CP874_480X272", 0xA1, true},
        {"KATAKANA_800X480", 0xB1, true},  // half-width a
        {"MINI_KATAKANA_480X272", 0xB1, true},
        {"CP737_S1_800X480", 0xC1, true},   // capital alpha (ISO 8859-7)
        {"WCP1253_480X272", 0xE1, true},    // small alpha
        {"WCP1251_800X480", 0xC6, true},    // zhe
        {"WCP1258_800X480", 0xC3, true},    // a with breve
        {"CP874_800X480", 0xDB, false},     // undefined
        {"WCP1253_800X480", 0xAA, false},   // undefined
        {"WCP1252_800X480", 0x81, false},   // undefined
        {"KATAKANA_800X480", 0x81, false},  // a lead byte of 932, no character alone
        {"WCP1252_800X480", 0x7F, false},   // delete, a control
    };
    for (const Case& c : cases) {
        const bool large = std::string_view(c.name).find("_800X480") != std::string_view::npos;
        const bool mini = std::string_view(c.name).starts_with("MINI_");
        const int width = mini ? (large ? 24 : 16) : (large ? 40 : 24);
        const FontView font(c.name, width, width * 2, 256);
        ASSERT_TRUE(font.ok()) << c.name;
        EXPECT_EQ(font.InkCount(c.code) > 0, c.inked) << c.name << " code " << c.code;
    }
}

int GbkIndex(int lead, int trail) {
    return (lead - 0x81) * 191 + (trail - 0x40);
}

TEST(Glyphs, GbkCellsHoldTheirCharacters) {
    const FontView gbk("CP936_GBK_800X480", 40, 40, 126 * 191);
    ASSERT_TRUE(gbk.ok());
    EXPECT_GT(gbk.InkCount(GbkIndex(0xC4, 0xE3)), 40);  // ni, "you"
    EXPECT_NE(gbk.Glyph(GbkIndex(0xC4, 0xE3)), gbk.Glyph(GbkIndex(0xC4, 0xE4)));
    EXPECT_EQ(gbk.InkCount(GbkIndex(0xC4, 0x7F)), 0);  // 7F is never a trail byte
    EXPECT_EQ(gbk.InkCount(GbkIndex(0xA1, 0xA1)), 0);  // ideographic space
    EXPECT_EQ(gbk.InkCount(GbkIndex(0xAA, 0xA1)), 0);  // user-defined area
    // zhong, "middle", is symmetric: its ink sits in the middle of the cell.
    const Box zhong = gbk.InkBox(GbkIndex(0xD6, 0xD0));
    EXPECT_LE(std::abs(zhong.left - (40 - zhong.right)), 1);
    EXPECT_GE(zhong.bottom - zhong.top, 30);

    int inked = 0;
    for (int i = 0; i < 126 * 191; ++i) {
        inked += gbk.InkCount(i) > 0 ? 1 : 0;
    }
    // GBK holds 21886 characters; all but a few dozen private-use ones are drawn.
    EXPECT_GE(inked, 21800);
    EXPECT_LE(inked, 21886 + 20);
}

// The 12 codes of a set: 23 24 40 5B 5C 5D 5E 60 7B 7C 7D 7E.
constexpr int kSetCodes[12] = {0x23, 0x24, 0x40, 0x5B, 0x5C, 0x5D,
                               0x5E, 0x60, 0x7B, 0x7C, 0x7D, 0x7E};

TEST(Glyphs, UsaSetIsTheAsciiOfCp437) {
    const FontView usa("USA_800X480", 40, 80, 12);
    const FontView cp437("CP437_800X480", 40, 80, 256);
    const FontView miniUsa("MINI_USA_480X272", 16, 32, 12);
    const FontView miniCp437("MINI_CP437_480X272", 16, 32, 256);
    ASSERT_TRUE(usa.ok() && cp437.ok() && miniUsa.ok() && miniCp437.ok());
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(usa.Glyph(i), cp437.Glyph(kSetCodes[i])) << i;
        EXPECT_EQ(miniUsa.Glyph(i), miniCp437.Glyph(kSetCodes[i])) << i;
    }
}

TEST(Glyphs, NationalSetsReplaceTheirOwnPositions) {
    struct Case {
        const char* set;
        const char* differs;  // one letter per position: x = replaced, . = as in the USA set
    };
    const Case cases[] = {
        {"FRANCE", "..xxxx..xxxx"},     {"GERMANY", "..xxxx..xxxx"},  {"UK", "x..........."},
        {"DENMARK_I", "...xxx..xxx."},  {"SWEDEN", ".xxxxxxxxxxx"},   {"ITALY", "...x.x.xxxxx"},
        {"SPAIN", "x..xxx..xx.."},      {"JAPAN", "....x......."},    {"NORWAY", ".xxxxxxxxxxx"},
        {"DENMARK_II", "..xxxxxxxxxx"}, {"SLAVONIC", "..xxxxxxxxxx"}, {"RUSSIA", "xx.........."},
    };
    const FontCase sizes[] = {{"_800X480", 40, 80},
                              {"_480X272", 24, 48}};  // large sets; small ones below
    for (const Case& c : cases) {
        for (const bool mini : {false, true}) {
            for (const FontCase& size : sizes) {
                const std::string prefix = mini ? "MINI_" : "";
                const int width = mini ? (size.width == 40 ? 24 : 16) : size.width;
                const FontView usa(prefix + "USA" + size.name, width, width * 2, 12);
                const FontView set(prefix + c.set + size.name, width, width * 2, 12);
                ASSERT_TRUE(usa.ok() && set.ok()) << set.name();
                for (int i = 0; i < 12; ++i) {
                    EXPECT_GT(set.InkCount(i), 0) << set.name() << " " << i;
                    EXPECT_EQ(set.Glyph(i) != usa.Glyph(i), c.differs[i] == 'x')
                        << set.name() << " position " << i;
                }
            }
        }
    }
}

TEST(Glyphs, GermanBracketIsTheUmlautOfCp850) {
    const FontView germany("GERMANY_800X480", 40, 80, 12);
    const FontView cp850("CP850_800X480", 40, 80, 256);
    ASSERT_TRUE(germany.ok() && cp850.ok());
    EXPECT_EQ(germany.Glyph(3), cp850.Glyph(0x8E));   // A with diaeresis
    EXPECT_EQ(germany.Glyph(11), cp850.Glyph(0xE1));  // sharp s
}

}  // namespace
}  // namespace zoptra

#include "resources/FontShape.h"

#include <gtest/gtest.h>

namespace zoptra {
namespace {

TEST(FontShape, OfResourceNames) {
    struct Case {
        const char* name;
        FontLayout layout;
        int width;
        int height;
        int bytes;
    };
    const Case cases[] = {
        {"CP437_480X272", FontLayout::CodePage, 24, 48, 36864},
        {"cp437_800x480", FontLayout::CodePage, 40, 80, 102400},
        {"CP437_40X40_800X480", FontLayout::CodePage, 40, 40, 51200},
        {"CP936_GBK_800X480", FontLayout::Gbk, 40, 40, 4813200},
        {"MINI_KATAKANA_480X272", FontLayout::CodePage, 16, 32, 16384},
        {"MINI_KATAKANA_800X480", FontLayout::CodePage, 24, 48, 36864},
        {"USA_480X272", FontLayout::InterChar, 24, 48, 1728},
        {"RUSSIA_800X480", FontLayout::InterChar, 40, 80, 4800},
        {"MINI_USA_480X272", FontLayout::InterChar, 16, 32, 768},
        {"MINI_USA_800X480", FontLayout::InterChar, 24, 48, 1728},
    };
    for (const Case& c : cases) {
        const auto shape = FontShapeOfResource(c.name);
        ASSERT_TRUE(shape.has_value()) << c.name;
        EXPECT_EQ(shape->Layout, c.layout) << c.name;
        EXPECT_EQ(shape->Width, c.width) << c.name;
        EXPECT_EQ(shape->Height, c.height) << c.name;
        EXPECT_EQ(shape->TotalBytes(), c.bytes) << c.name;
    }
    for (const char* notFont : {"BIG52GBK", "TQ410MK", "IMG73", "CP936_GBK_480X272",
                                "CP437_40X40_480X272", "CP437", ""}) {
        EXPECT_FALSE(FontShapeOfResource(notFont).has_value()) << notFont;
    }
}

TEST(FontShape, GlyphCodesOfEachLayout) {
    EXPECT_EQ(GlyphCode(FontLayout::CodePage, 0), 0x00);
    EXPECT_EQ(GlyphCode(FontLayout::CodePage, 255), 0xFF);
    const int interChar[12] = {0x23, 0x24, 0x40, 0x5B, 0x5C, 0x5D,
                               0x5E, 0x60, 0x7B, 0x7C, 0x7D, 0x7E};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(GlyphCode(FontLayout::InterChar, i), interChar[i]) << i;
    }
    EXPECT_EQ(GlyphCode(FontLayout::Gbk, 0), 0x8140);
    EXPECT_EQ(GlyphCode(FontLayout::Gbk, 190), 0x81FE);
    EXPECT_EQ(GlyphCode(FontLayout::Gbk, 191), 0x8240);
    EXPECT_EQ(GlyphCode(FontLayout::Gbk, (0xC4 - 0x81) * 191 + (0xE3 - 0x40)), 0xC4E3);
    EXPECT_EQ(GlyphCode(FontLayout::Gbk, 126 * 191 - 1), 0xFEFE);
}

TEST(FontShape, OfItemRowsPerPanel) {
    EXPECT_FALSE(FontShapeOfItem(1, 0).has_value());   // CP437_40x40 only on 800 x 480
    EXPECT_FALSE(FontShapeOfItem(16, 1).has_value());  // CP936_GBK only on 800 x 480
    EXPECT_FALSE(FontShapeOfItem(76, 2).has_value());  // a picture
    EXPECT_FALSE(FontShapeOfItem(0, 7).has_value());   // no such model row
    EXPECT_EQ(FontShapeOfItem(16, 5)->Layout, FontLayout::Gbk);
    EXPECT_EQ(FontShapeOfItem(26, 1)->Width, 16);
    EXPECT_EQ(FontShapeOfItem(26, 6)->Width, 24);
}

}  // namespace
}  // namespace zoptra

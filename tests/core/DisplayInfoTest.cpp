#include "core/DisplayInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace zoptra {
namespace {

TEST(DisplayInfoTest, BrightnessRowsAndBackLightCodes) {
    const std::vector<int> gathered = {6, 5, 4, 3};  // 20 %, 40 %, 60 %, 100 %
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(BackLightOfBrightnessRow(row), gathered[row]);
    EXPECT_EQ(BackLightOfBrightnessRow(-1), -1);
    EXPECT_EQ(BackLightOfBrightnessRow(4), -1);

    struct Case {
        int backLight;
        int set;
    };
    const std::vector<Case> read = {{1, 4}, {2, 4}, {5, 2}, {6, 1},  {0, 3},
                                    {3, 3}, {4, 3}, {7, 3}, {255, 3}};
    for (const auto& c : read) {
        EXPECT_EQ(BackLightSetOfBackLight(static_cast<std::uint8_t>(c.backLight)), c.set)
            << c.backLight;
    }
    // 60 % gathers as 4, which reads back as 60 %; 100 % gathers as 3, which reads as 60 %.
    EXPECT_EQ(BackLightSetOfBackLight(static_cast<std::uint8_t>(BackLightOfBrightnessRow(2))), 3);
    EXPECT_EQ(BackLightSetOfBackLight(static_cast<std::uint8_t>(BackLightOfBrightnessRow(3))), 3);
}

TEST(DisplayInfoTest, DerivedFieldsFollowTheJsonFields) {
    TDisplayInfo info;
    info.font_Foreground_color_565 = 0xF800;
    info.font_Background_color_565 = 0x1FFFF;  // only the low 16 bits count
    info.bm_back_rgb_565 = 0x001F;
    info.bm_font_rgb_565 = 0x07E0;
    info.tp_back_rgb_565 = 0;
    info.tp_font_rgb_565 = -1;
    info.back_light = 6;
    info.pic_reg = 513;
    DeriveReadFields(info);
    EXPECT_EQ(info.font_Foreground_color_888, 0x0000F8);
    EXPECT_EQ(info.font_Background_color_888, 0xF8FCF8);
    EXPECT_EQ(info.bm_back_rgb_888, 0xF80000);
    EXPECT_EQ(info.bm_font_rgb_888, 0x00FC00);
    EXPECT_EQ(info.tp_back_rgb_888, 0);
    EXPECT_EQ(info.tp_font_rgb_888, 0xF8FCF8);
    EXPECT_EQ(info.back_light_set, 1);
    EXPECT_EQ(info.pic_reg_lo, 0x01);
    EXPECT_EQ(info.pic_reg_hi, 0x02);
}

}  // namespace
}  // namespace zoptra

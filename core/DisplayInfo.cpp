#include "core/DisplayInfo.h"

#include <array>

#include "core/Colour.h"

namespace zoptra {

int BackLightOfBrightnessRow(int row) {
    constexpr std::array<int, 4> kBackLight{6, 5, 4, 3};  // 20 %, 40 %, 60 %, 100 %
    if (row < 0 || row >= static_cast<int>(kBackLight.size()))
        return -1;
    return kBackLight[static_cast<std::size_t>(row)];
}

std::uint8_t BackLightSetOfBackLight(std::uint8_t backLight) {
    switch (backLight) {
        case 1:
        case 2:
            return 4;
        case 5:
            return 2;
        case 6:
            return 1;
        default:
            return 3;
    }
}

void DeriveReadFields(TDisplayInfo& info) {
    const auto to888 = [](std::int32_t rgb565) {
        return Rgb565To888(static_cast<std::uint16_t>(rgb565 & 0xFFFF));
    };
    info.font_Foreground_color_888 = to888(info.font_Foreground_color_565);
    info.font_Background_color_888 = to888(info.font_Background_color_565);
    info.bm_back_rgb_888 = to888(info.bm_back_rgb_565);
    info.bm_font_rgb_888 = to888(info.bm_font_rgb_565);
    info.tp_back_rgb_888 = to888(info.tp_back_rgb_565);
    info.tp_font_rgb_888 = to888(info.tp_font_rgb_565);
    info.back_light_set = BackLightSetOfBackLight(info.back_light);
    info.pic_reg_lo = static_cast<std::uint8_t>(info.pic_reg & 0xFF);
    info.pic_reg_hi = static_cast<std::uint8_t>(info.pic_reg >> 8);
}

}  // namespace zoptra

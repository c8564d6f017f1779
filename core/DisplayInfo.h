#pragma once
// The display's settings record. Field names are the display's own. RGB565 colours (the form
// the display uses and JSON carries) sit in the low 16 bits of the *_565 fields; the *_888
// fields hold the same colours as 0x00BBGGRR.

#include <cstdint>
#include <string>

namespace zoptra {

struct TDisplayInfo {
    std::uint8_t temp1 = 0;           // reserved; 0 whenever the form is gathered
    std::uint8_t Baud_Rate = 0;       // BaudRateNo of DisplayBaudRates
    std::uint8_t temp2 = 0;           // welcome flags, see kTemp2* below
    std::uint8_t Char_No = 0;         // InterCharNo of InterChars
    std::uint8_t Expand_Char_No = 0;  // CodePageNoNew of CodePages
    std::uint8_t Comm_No = 0;         // CommandNo of CommandModes (255 = "AUTO")
    std::string wel_mess1;            // welcome line 1, bytes in the display's code page
    std::string wel_mess2;            // welcome line 2, bytes in the display's code page
    std::int32_t font_Foreground_color_565 = 0;
    std::int32_t font_Background_color_565 = 0;
    std::int32_t font_Foreground_color_888 = 0;
    std::int32_t font_Background_color_888 = 0;
    std::uint8_t back_light = 0;      // the display's backlight code
    std::uint8_t back_light_set = 0;  // brightness step 1..4 (20/40/60/100 %), 0 = none
    std::uint16_t pic_reg = 0;        // bit k: picture slot 76 + k takes part in the show
    std::uint8_t pic_reg_lo = 0;
    std::uint8_t pic_reg_hi = 0;
    std::uint8_t line_mode = 0;  // 1 = two lines, 2 = four lines
    std::int32_t bm_back_rgb_565 = 0;
    std::int32_t bm_font_rgb_565 = 0;
    std::int32_t tp_back_rgb_565 = 0;
    std::int32_t tp_font_rgb_565 = 0;
    std::int32_t bm_back_rgb_888 = 0;
    std::int32_t bm_font_rgb_888 = 0;
    std::int32_t tp_back_rgb_888 = 0;
    std::int32_t tp_font_rgb_888 = 0;
    std::uint8_t tp_mode = 0;  // 10 = text, 9 = picture
    std::string main_str;      // four lines of 20 characters, joined, in the display's code page
    std::uint8_t into_lun_bo = 0;  // standby seconds before the picture show, 0 = no show
    std::uint8_t lun_time = 0;     // seconds between two pictures of the show

    bool operator==(const TDisplayInfo&) const = default;
};

// temp2 flag values.
inline constexpr std::uint8_t kTemp2Line1NoScroll = 1;
inline constexpr std::uint8_t kTemp2Line2NoScroll = 2;
inline constexpr std::uint8_t kTemp2SetOnGather = 4;
inline constexpr std::uint8_t kTemp2ClearOnGather = 8;

// tp_mode values: what the header shows.
inline constexpr std::uint8_t kTitleShowsText = 0x0A;
inline constexpr std::uint8_t kTitleShowsPicture = 0x09;

// Field widths of the texts bound for the display.
inline constexpr int kWelcomeLine1Width = 20;
inline constexpr int kWelcomeLine2Width = 60;
inline constexpr int kMainTextLineWidth = 20;

// Brightness: the selector's rows 0..3 are 20 %, 40 %, 60 %, 100 %.
// back_light written for a selected row (6, 5, 4, 3); -1 for a row out of range.
int BackLightOfBrightnessRow(int row);
// back_light_set (1..4) for a back_light read from the display: 1 or 2 -> 4, 5 -> 2, 6 -> 1,
// anything else -> 3. The selector row is the result minus 1.
std::uint8_t BackLightSetOfBackLight(std::uint8_t backLight);

// Fills the fields that JSON does not carry from those it does: the six *_888 colours from the
// low 16 bits of their *_565 fields, back_light_set from back_light, pic_reg_lo/hi from pic_reg.
void DeriveReadFields(TDisplayInfo& info);

}  // namespace zoptra

#include "app/cli/CliSettings.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/Catalogues.h"
#include "core/CodePage.h"
#include "core/Colour.h"
#include "core/SettingsJson.h"
#include "core/TextPad.h"
#include "core/Utf.h"
#include "protocol/LcdSettings.h"

namespace zoptra::cli {

namespace {

constexpr std::uint16_t kShowSlotsMask = 0x03FF;  // slots 76 to 85
constexpr int kMaxStandbySeconds = 120;
constexpr int kMinIntervalSeconds = 1;
constexpr int kMaxIntervalSeconds = 10;

std::u16string Name(const std::filesystem::path& file) {
    return Utf8ToUtf16(file.string());
}

// The code page of the selectors, which follow the display's code page number; a number in no
// row converts through the page of row 0.
int SelectedCodePage(const TDisplayInfo& info) {
    const int row = IndexOfCodePageNoNew(info.Expand_Char_No);
    return CodePages[static_cast<std::size_t>(row < 0 ? 0 : row)].CodePageName;
}

// A text box cannot hold the lone NUL that decoding nothing gives.
std::u16string BoxText(const std::string& bytes, int codePage) {
    const std::u16string text = CodePageToWide(bytes, codePage).value_or(u"");
    return text == std::u16string(1, u'\0') ? std::u16string() : text;
}

std::string Gathered(const std::u16string& text, int width, int codePage, const std::string& old) {
    return WideToCodePage(PadUnicodeText(text, width), codePage).value_or(old);
}

}  // namespace

Result<std::string> ReadSettingsFileBytes(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return Result<std::string>::Fail(u"Load Settings Error! " + Name(file) + u": no such file");
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxSettingsJsonLength) {
        return Result<std::string>::Fail(u"Load Settings Error! " + Name(file) +
                                         u": not a settings file (too large)");
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        return Result<std::string>::Fail(u"Load Settings Error! " + Name(file) +
                                         u": cannot be read");
    }
    if (bytes.empty()) {
        return Result<std::string>::Fail(u"Load Settings Error! " + Name(file) + u": empty");
    }
    return Result<std::string>::Ok(std::move(bytes));
}

Result<TDisplayInfo> SettingsRecordOf(const std::u16string& json) {
    TDisplayInfo info;
    (void)ReadSettingsJson(GetDefaultSettingsJson(), info);
    const SettingsReadResult read = ReadSettingsJson(json, info);
    if (!read.ok()) {
        return Result<TDisplayInfo>::Fail(read.errText);
    }
    DeriveReadFields(info);
    return Result<TDisplayInfo>::Ok(info);
}

TDisplayInfo AsGathered(TDisplayInfo info) {
    info.temp1 = 0;
    if (IndexOfBaudRateNo(info.Baud_Rate) < 0) {
        info.Baud_Rate = 255;
    }
    info.temp2 = static_cast<std::uint8_t>((info.temp2 | kTemp2SetOnGather) & ~kTemp2ClearOnGather);

    const int codePage = SelectedCodePage(info);
    info.wel_mess1 =
        Gathered(BoxText(info.wel_mess1, codePage), kWelcomeLine1Width, codePage, info.wel_mess1);
    info.wel_mess2 =
        Gathered(BoxText(info.wel_mess2, codePage), kWelcomeLine2Width, codePage, info.wel_mess2);

    info.font_Foreground_color_565 = Rgb888To565(info.font_Foreground_color_888);
    info.font_Background_color_565 = Rgb888To565(info.font_Background_color_888);
    info.bm_back_rgb_565 = Rgb888To565(info.bm_back_rgb_888);
    info.bm_font_rgb_565 = Rgb888To565(info.bm_font_rgb_888);
    info.tp_back_rgb_565 = Rgb888To565(info.tp_back_rgb_888);
    info.tp_font_rgb_565 = Rgb888To565(info.tp_font_rgb_888);

    const int brightnessRow = info.back_light_set - 1;
    if (brightnessRow < 0 || brightnessRow > 3) {
        info.back_light_set = 0;
    } else {
        info.back_light = static_cast<std::uint8_t>(BackLightOfBrightnessRow(brightnessRow));
    }

    info.pic_reg = static_cast<std::uint16_t>(info.pic_reg & kShowSlotsMask);
    info.line_mode = info.line_mode == 2 ? 2 : 1;
    info.tp_mode = info.tp_mode == kTitleShowsPicture ? kTitleShowsPicture : kTitleShowsText;

    std::u16string joined;
    for (std::size_t line = 0; line < 4; ++line) {
        const std::size_t from = line * kMainTextLineWidth;
        const std::string part = from < info.main_str.size()
                                     ? info.main_str.substr(from, kMainTextLineWidth)
                                     : std::string();
        joined += PadUnicodeText(part.empty() ? std::u16string() : BoxText(part, codePage),
                                 kMainTextLineWidth);
    }
    info.main_str = WideToCodePage(joined, codePage).value_or(info.main_str);

    info.into_lun_bo =
        static_cast<std::uint8_t>(std::min<int>(info.into_lun_bo, kMaxStandbySeconds));
    info.lun_time = static_cast<std::uint8_t>(
        std::clamp<int>(info.lun_time, kMinIntervalSeconds, kMaxIntervalSeconds));
    return info;
}

}  // namespace zoptra::cli

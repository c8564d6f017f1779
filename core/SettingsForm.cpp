#include "core/SettingsForm.h"

#include <algorithm>

#include "core/Catalogues.h"
#include "core/CodePage.h"
#include "core/Colour.h"
#include "core/TextPad.h"

namespace zoptra {

namespace {

constexpr std::int32_t kPanelBits = 0x00FFFFFF;

template <typename Table>
bool IsRowOf(int row, const Table& table) {
    return row >= 0 && row < static_cast<int>(table.size());
}

int RowOrNone(int row, int rows) {
    return row >= 0 && row < rows ? row : kNoRow;
}

std::uint8_t WithFlag(std::uint8_t flags, std::uint8_t flag, bool set) {
    return static_cast<std::uint8_t>(set ? flags | flag : flags & ~flag);
}

std::string Encoded(const std::u16string& text, int codePage, const std::string& old) {
    return WideToCodePage(text, codePage).value_or(old);
}

void GatherNumbers(const SettingsForm& form, TDisplayInfo& info) {
    info.temp1 = 0;
    info.Baud_Rate = form.baudRow < 0 ? 255 : static_cast<std::uint8_t>(form.baudRow);
    std::uint8_t temp2 = info.temp2;
    temp2 = WithFlag(temp2, kTemp2Line1NoScroll, !form.scrollLine1);
    temp2 = WithFlag(temp2, kTemp2Line2NoScroll, !form.scrollLine2);
    info.temp2 = WithFlag(WithFlag(temp2, kTemp2SetOnGather, true), kTemp2ClearOnGather, false);
    if (IsRowOf(form.interCharRow, InterChars)) {
        info.Char_No = static_cast<std::uint8_t>(
            InterChars[static_cast<std::size_t>(form.interCharRow)].InterCharNo);
    }
    if (IsRowOf(form.codePageRow, CodePages)) {
        info.Expand_Char_No = static_cast<std::uint8_t>(
            CodePages[static_cast<std::size_t>(form.codePageRow)].CodePageNoNew);
    }
    if (IsRowOf(form.commandRow, CommandModes)) {
        info.Comm_No = static_cast<std::uint8_t>(
            CommandModes[static_cast<std::size_t>(form.commandRow)].CommandNo);
    }
    if (form.brightnessRow < 0) {
        info.back_light_set = 0;
    } else {
        info.back_light_set = static_cast<std::uint8_t>(form.brightnessRow + 1);
        info.back_light = static_cast<std::uint8_t>(BackLightOfBrightnessRow(form.brightnessRow));
    }
    info.pic_reg = form.picReg;
    if (form.lineMode == 1 || form.lineMode == 2) {
        info.line_mode = static_cast<std::uint8_t>(form.lineMode);
    }
    if (form.headerMode == kTitleShowsText || form.headerMode == kTitleShowsPicture) {
        info.tp_mode = form.headerMode;
    }
    info.into_lun_bo = static_cast<std::uint8_t>(form.standbySeconds);
    info.lun_time = static_cast<std::uint8_t>(form.intervalSeconds);
}

void GatherColour(std::int32_t panel, std::int32_t& colour888, std::int32_t& colour565) {
    colour888 = panel;
    colour565 = Rgb888To565(panel);
}

void GatherTexts(SettingsForm& form, TDisplayInfo& info) {
    form.welcomeLine1 = PadUnicodeText(form.welcomeLine1, kWelcomeLine1Width);
    form.welcomeLine2 = PadUnicodeText(form.welcomeLine2, kWelcomeLine2Width);
    const int welcomePage = CodePageOfRow(form.welcomeCodePageRow);
    info.wel_mess1 = Encoded(form.welcomeLine1, welcomePage, info.wel_mess1);
    info.wel_mess2 = Encoded(form.welcomeLine2, welcomePage, info.wel_mess2);
    // All four lines travel, also in two-line mode.
    std::u16string joined;
    for (std::u16string& line : form.mainText) {
        line = PadUnicodeText(line, kMainTextLineWidth);
        joined += line;
    }
    info.main_str = Encoded(joined, CodePageOfRow(form.mainTextCodePageRow), info.main_str);
}

}  // namespace

int CodePageOfRow(int row) {
    return CodePages[static_cast<std::size_t>(IsRowOf(row, CodePages) ? row : 0)].CodePageName;
}

std::u16string BoxTextOf(const std::u16string& decoded) {
    return decoded == std::u16string(1, u'\0') ? std::u16string() : decoded;
}

std::u16string BoxTextOfBytes(const std::string& bytes, int codePage) {
    return BoxTextOf(CodePageToWide(bytes, codePage).value_or(u""));
}

SettingsForm FormOfSettings(const TDisplayInfo& info) {
    SettingsForm form;
    form.baudRow = IndexOfBaudRateNo(info.Baud_Rate);
    form.scrollLine1 = (info.temp2 & kTemp2Line1NoScroll) == 0;
    form.scrollLine2 = (info.temp2 & kTemp2Line2NoScroll) == 0;
    form.interCharRow = IndexOfInterCharNo(info.Char_No);
    form.codePageRow = IndexOfCodePageNoNew(info.Expand_Char_No);
    form.welcomeCodePageRow = form.codePageRow;
    form.mainTextCodePageRow = form.codePageRow;
    form.commandRow = IndexOfCommandNo(info.Comm_No);

    const int page = CodePageOfRow(form.codePageRow);
    form.welcomeLine1 = BoxTextOfBytes(info.wel_mess1, page);
    form.welcomeLine2 = BoxTextOfBytes(info.wel_mess2, page);
    for (std::size_t line = 0; line < form.mainText.size(); ++line) {
        const std::size_t from = line * kMainTextLineWidth;
        if (from < info.main_str.size()) {
            form.mainText[line] =
                BoxTextOfBytes(info.main_str.substr(from, kMainTextLineWidth), page);
        }
    }

    form.textColour = info.font_Foreground_color_888 & kPanelBits;
    form.textBackColour = info.font_Background_color_888 & kPanelBits;
    form.footerTextColour = info.bm_font_rgb_888 & kPanelBits;
    form.footerBackColour = info.bm_back_rgb_888 & kPanelBits;
    form.headerTextColour = info.tp_font_rgb_888 & kPanelBits;
    form.headerBackColour = info.tp_back_rgb_888 & kPanelBits;

    form.brightnessRow = RowOrNone(info.back_light_set - 1, 4);
    form.lineMode = info.line_mode == 2 ? 2 : 1;
    form.headerMode = info.tp_mode == kTitleShowsPicture ? kTitleShowsPicture : kTitleShowsText;
    form.picReg = static_cast<std::uint16_t>(info.pic_reg & kShowSlotsMask);
    form.standbySeconds = std::min<int>(info.into_lun_bo, kMaxStandbySeconds);
    form.intervalSeconds = std::clamp<int>(info.lun_time, kMinIntervalSeconds, kMaxIntervalSeconds);
    return form;
}

void GatherForm(SettingsForm& form, TDisplayInfo& info) {
    GatherNumbers(form, info);
    GatherTexts(form, info);
    GatherColour(form.textColour, info.font_Foreground_color_888, info.font_Foreground_color_565);
    GatherColour(form.textBackColour, info.font_Background_color_888,
                 info.font_Background_color_565);
    GatherColour(form.footerTextColour, info.bm_font_rgb_888, info.bm_font_rgb_565);
    GatherColour(form.footerBackColour, info.bm_back_rgb_888, info.bm_back_rgb_565);
    GatherColour(form.headerTextColour, info.tp_font_rgb_888, info.tp_font_rgb_565);
    GatherColour(form.headerBackColour, info.tp_back_rgb_888, info.tp_back_rgb_565);
}

TDisplayInfo AsGathered(TDisplayInfo info) {
    SettingsForm form = FormOfSettings(info);
    GatherForm(form, info);
    return info;
}

}  // namespace zoptra

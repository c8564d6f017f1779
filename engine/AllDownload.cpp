#include "engine/AllDownload.h"

#include <functional>

#include "comm/Vfd.h"
#include "core/DisplayInfo.h"
#include "core/TextPad.h"
#include "protocol/LcdDiscovery.h"
#include "protocol/LcdSettings.h"

namespace zoptra {
namespace {

constexpr int kLabelWidth = 30;
constexpr int kUnchanged = -1;

struct Colour {
    std::uint8_t red, green, blue;
};

// A 24-bit colour value holds red in its low byte.
Colour ColourOf(std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(v & 0xFFu), static_cast<std::uint8_t>((v >> 8) & 0xFFu),
            static_cast<std::uint8_t>((v >> 16) & 0xFFu)};
}

using Command = std::function<bool(const TDisplayInfo&, std::u16string&)>;

struct Step {
    const char16_t* section;  // shown before the first command of a section; null otherwise
    const char16_t* label;
    Command command;
    int progressAfter;  // kUnchanged: the progress stays
    bool waitAfter;
};

Command TextColour(std::uint8_t area, std::int32_t TDisplayInfo::*field) {
    return [area, field](const TDisplayInfo& info, std::u16string& err) {
        const Colour c = ColourOf(info.*field);
        return LcdSetTextColor(area, c.red, c.green, c.blue, err);
    };
}

Command BackColour(std::uint8_t area, std::int32_t TDisplayInfo::*field) {
    return [area, field](const TDisplayInfo& info, std::u16string& err) {
        const Colour c = ColourOf(info.*field);
        return LcdSetBackColor(area, c.red, c.green, c.blue, err);
    };
}

const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = {
        {u"Brightness adjustment ...", u"Brightness adjustment :",
         [](const TDisplayInfo& i, std::u16string& e) {
             return VfdSetBrightness(i.back_light_set, e);
         },
         100, true},
        {u"Header Settings ...", u"Header TextColor :",
         TextColour(kAreaHeader, &TDisplayInfo::tp_font_rgb_888), 30, true},
        {nullptr, u"Header BackgroudColor :",
         BackColour(kAreaHeader, &TDisplayInfo::tp_back_rgb_888), 60, true},
        {nullptr, u"Header Mode :",
         [](const TDisplayInfo& i, std::u16string& e) { return LcdSetTitleMode(i.tp_mode, e); },
         100, true},
        {u"Main Settings ...", u"Text TextColor :",
         TextColour(kAreaMainText, &TDisplayInfo::font_Foreground_color_888), 30, true},
        {nullptr, u"Text BackgroudColor :",
         BackColour(kAreaMainText, &TDisplayInfo::font_Background_color_888), 60, true},
        {nullptr, u"Main Mode :",
         [](const TDisplayInfo& i, std::u16string& e) {
             return LcdSetMainTextLines(i.line_mode, e);
         },
         100, true},
        {u"Footer Settings ...", u"Footer TextColor :",
         TextColour(kAreaFooter, &TDisplayInfo::bm_font_rgb_888), 50, true},
        {nullptr, u"Footer BackgroudColor :",
         BackColour(kAreaFooter, &TDisplayInfo::bm_back_rgb_888), 100, true},
        {u"Welcome Message Settings ...", u"Line1 Setting :",
         [](const TDisplayInfo& i, std::u16string& e) {
             return LcdSetWelcomeLine1(i.wel_mess1, e);
         },
         kUnchanged, true},
        {nullptr, u"Line2 Setting :",
         [](const TDisplayInfo& i, std::u16string& e) {
             return LcdSetWelcomeLine2(i.wel_mess2, e);
         },
         kUnchanged, true},
        {nullptr, u"Line2 Scroll Setting :",
         [](const TDisplayInfo& i, std::u16string& e) { return LcdSetWelcomeScroll(i.temp2, e); },
         100, true},
        {u"CodePage Settings ...", u"InterChar Setting :",
         [](const TDisplayInfo& i, std::u16string& e) {
             return VfdSelectInterChar(i.Char_No, 1, e);
         },
         50, false},
        {nullptr, u"CodePage Setting :",
         [](const TDisplayInfo& i, std::u16string& e) {
             return VfdSelectCodePage(i.Expand_Char_No, 1, e);
         },
         100, true},
    };
    return steps;
}

}  // namespace

AllDownloadReport RunAllDownload(const TDisplayInfo& info, EngineHost& host) {
    AllDownloadReport report;
    report.jobReport = u"Download: \r\n\r\n";
    host.BeginProgress(u"All Settings Downloading......", 100, 0);
    for (const Step& step : Steps()) {
        if (step.section != nullptr) {
            host.ShowItemProgress(step.section, u"", 0);
            host.StepProgress(0, 0);
        }
        std::u16string err;
        const bool ok = step.command(info, err);
        std::u16string line =
            PadUnicodeText(step.label, kLabelWidth) + (ok ? u"Success " : u"Failed ");
        report.jobReport += line + u"\r\n";
        report.lines.push_back(std::move(line));
        report.anyFailed = report.anyFailed || !ok;
        if (step.progressAfter != kUnchanged) {
            host.StepProgress(step.progressAfter, 0);
        }
        if (step.waitAfter) {
            std::u16string waitErr;
            (void)LcdWaitDevice(waitErr, false);
        }
    }
    host.EndProgress();
    report.icon = report.jobReport.find(u"Failed") != std::u16string::npos ? MsgIcon::Warning
                                                                           : MsgIcon::Information;
    return report;
}

}  // namespace zoptra

#include "engine/SettingSender.h"

namespace zoptra {

bool SendSettingCommand(SettingSender& s, const SettingCommand& c, std::u16string& err) {
    switch (c.kind) {
        case SettingKind::Brightness:
            return s.SetBrightness(c.number, err);
        case SettingKind::TextColour:
            return s.SetTextColor(c.area, c.red, c.green, c.blue, err);
        case SettingKind::BackColour:
            return s.SetBackColor(c.area, c.red, c.green, c.blue, err);
        case SettingKind::TitleMode:
            return s.SetTitleMode(c.number, err);
        case SettingKind::MainTextLines:
            return s.SetMainTextLines(c.number, err);
        case SettingKind::WelcomeLine1:
            return s.SetWelcomeLine1(c.text, err);
        case SettingKind::WelcomeLine2:
            return s.SetWelcomeLine2(c.text, err);
        case SettingKind::WelcomeScroll:
            return s.SetWelcomeScroll(c.number, err);
        case SettingKind::InterChar:
            return s.SelectInterChar(c.number, err);
        case SettingKind::CodePage:
            return s.SelectCodePage(c.number, err);
        case SettingKind::MainText:
            return s.SetMainText(c.text, err);
        case SettingKind::PlaySelection:
            return s.SetPlaySelection(c.mask, err);
        case SettingKind::StandbySeconds:
            return s.SetStandbySeconds(c.number, err);
        case SettingKind::IntervalSeconds:
            return s.SetIntervalSeconds(c.number, err);
        case SettingKind::CommandMode:
            return s.SetCommandMode(c.number, err);
        case SettingKind::BaudRate:
            return s.SetBaudRate(c.number, err);
    }
    err = u"Unknown setting command";
    return false;
}

}  // namespace zoptra

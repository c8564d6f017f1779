// The window's buttons that talk to the display: the "Setting" buttons of the setting tabs,
// the two group buttons, "Get Setting", "All Download", "Restore Display", "Restart Display".
// Each sends its commands in a fixed order and stops at the first failure. A button submits its
// commands as one job of the window's line and returns; the box comes once the job is over.

#include <memory>

#include "comm/Vfd.h"
#include "core/Catalogues.h"
#include "core/Clock.h"
#include "core/Colour.h"
#include "core/DisplayInfo.h"
#include "engine/Engine.h"
#include "protocol/LcdSettings.h"
#include "ui/main/QtText.h"
#include "ui/main/RadioGroup.h"
#include "ui/main/TfrmZoptraMain.h"
#include "ui/main/WindowLine.h"
#include "ui_TfrmZoptraMain.h"

namespace zoptra {

namespace {

const QString kDone = QStringLiteral("Done!");
const QString kFail = QStringLiteral("Fail!");

// How a group of commands ended: the text of the first failure, or success.
struct Outcome {
    bool ok = true;
    std::u16string errText;
};

// The text colour, then the back colour of one area; false with the failure's text.
bool SendColourPair(WindowCommands& commands, int area, std::int32_t text, std::int32_t back,
                    std::u16string& errText) {
    const auto a = static_cast<std::uint8_t>(area);
    const ColourChannels t = ChannelsOfColour(text);
    const ColourChannels b = ChannelsOfColour(back);
    return commands.SetTextColor(a, t.red, t.green, t.blue, errText) &&
           commands.SetBackColor(a, b.red, b.green, b.blue, errText);
}

}  // namespace

void TfrmZoptraMain::ShowCommandResult(bool ok, const std::u16string& errText) {
    if (ok) {
        Msg(kDone, MsgIcon::Information);
    } else {
        Msg(Q(errText), MsgIcon::Error);
    }
}

// Runs `group` on the line as one job; its outcome is shown as a box afterwards: "Done!" on
// success when `doneBox`, the failure's text otherwise.
void TfrmZoptraMain::SendGroup(std::string name, std::function<bool(std::u16string&)> group,
                               bool doneBox) {
    auto outcome = std::make_shared<Outcome>();
    OnLine(
        std::move(name),
        [group = std::move(group), outcome] { outcome->ok = group(outcome->errText); },
        [this, outcome, doneBox] {
            if (!outcome->ok || doneBox) {
                ShowCommandResult(outcome->ok, outcome->errText);
            }
        });
}

void TfrmZoptraMain::btn_commandSetClick() {
    // The row itself is sent ("AUTO" as 14, not its number 255).
    const int row = ui_->cbb_down_CommandMode->currentIndex();
    if (row < 0) {
        Msg(kFail, MsgIcon::Warning);
        return;
    }
    auto ok = std::make_shared<bool>(false);
    OnLine(
        "command set",
        [this, row, ok] {
            std::u16string errText;
            *ok = commands_->SetCommandMode(row, errText);
        },
        [this, ok] { Msg(*ok ? kDone : kFail, *ok ? MsgIcon::Information : MsgIcon::Warning); });
}

void TfrmZoptraMain::btn_baudrateSetClick() {
    GatherSettings();
    const int row = info_->Baud_Rate;
    // No row selected (255): nothing the display could take is sent.
    if (row >= static_cast<int>(PortBaudRates.size())) {
        Msg(kFail, MsgIcon::Warning);
        return;
    }
    auto ok = std::make_shared<bool>(false);
    OnLine(
        "baud rate",
        [this, row, ok] {
            std::u16string errText;
            *ok = commands_->SetBaudRate(row, errText);
        },
        [this, row, ok] {
            if (!*ok) {
                Msg(kFail, MsgIcon::Warning);
                return;
            }
            ui_->cbb_BaudRate->setCurrentIndex(row);
            line_->Settings().baudRate = ui_->cbb_BaudRate->currentText().toInt();
            Msg(kDone, MsgIcon::Information);
        });
}

void TfrmZoptraMain::btn_HeaderSetClick() {
    GatherSettings();
    const TDisplayInfo info = *info_;  // the line thread reads its own copy
    SendGroup("header", [this, info](std::u16string& e) {
        return SendColourPair(*commands_, kAreaHeader, info.tp_font_rgb_888, info.tp_back_rgb_888,
                              e) &&
               commands_->SetTitleMode(info.tp_mode, e);
    });
}

void TfrmZoptraMain::btn_TextSetClick() {
    if (!MaySendLostCharacters(false, true)) {
        return;
    }
    GatherSettings();
    const TDisplayInfo info = *info_;
    SendGroup("main text", [this, info](std::u16string& e) {
        return SendColourPair(*commands_, kAreaMainText, info.font_Foreground_color_888,
                              info.font_Background_color_888, e) &&
               commands_->SetMainTextLines(info.line_mode, e) &&
               commands_->SetMainText(info.main_str, e);
    });
}

void TfrmZoptraMain::btn_FooterSetClick() {
    GatherSettings();
    const TDisplayInfo info = *info_;
    SendGroup("footer", [this, info](std::u16string& e) {
        return SendColourPair(*commands_, kAreaFooter, info.bm_font_rgb_888, info.bm_back_rgb_888,
                              e);
    });
}

void TfrmZoptraMain::btn_brightness_setClick() {
    GatherSettings();
    const std::uint8_t level = info_->back_light_set;
    SendGroup(
        "brightness",
        [this, level](std::u16string& e) { return commands_->SetBrightness(level, e); }, false);
}

void TfrmZoptraMain::btn_DownloadSettingClick() {
    if (!MaySendLostCharacters(true, false)) {
        return;
    }
    GatherSettings();
    const TDisplayInfo info = *info_;
    SendGroup("welcome message", [this, info](std::u16string& e) {
        const auto waitDisplay = [&] {
            if (commands_->WaitDevice(e, false)) {
                return true;
            }
            e = u"Not found the devies:" + e;
            return false;
        };
        return commands_->SetWelcomeLine1(info.wel_mess1, e) && waitDisplay() &&
               commands_->SetWelcomeLine2(info.wel_mess2, e) && waitDisplay() &&
               commands_->SetWelcomeScroll(info.temp2, e);
    });
}

void TfrmZoptraMain::btn_DownloadCodePageClick() {
    GatherSettings();
    const TDisplayInfo info = *info_;
    SendGroup("code page", [this, info](std::u16string& e) {
        if (!commands_->SelectInterChar(info.Char_No, e) ||
            !commands_->SelectCodePage(info.Expand_Char_No, e)) {
            return false;
        }
        SleepFor(std::chrono::milliseconds(1000));
        return true;
    });
}

void TfrmZoptraMain::btn_GetSettingClick() {
    auto json = std::make_shared<std::u16string>();
    OnLine(
        "get setting",
        [this, json] {
            std::u16string errText;
            commands_->GetConfiguration(errText, *json);
        },
        [this, json] {
            if (json->empty()) {
                Msg(QStringLiteral("Get Settings Error!"), MsgIcon::Warning);
                return;
            }
            std::u16string errText;
            if (ApplySettingsJson(*json, errText)) {
                Msg(QStringLiteral("Get Settings from Display Success!"), MsgIcon::Information);
            } else {
                Msg(Q(errText), MsgIcon::Warning);
            }
        });
}

void TfrmZoptraMain::btn_AllDownloadClick() {
    // A click while a job runs is refused before its question is asked.
    if (IsWaitingOnLine() || Msg(QStringLiteral("Do you want to download all settings?"),
                                 MsgIcon::Question) != MsgAnswer::Yes) {
        return;
    }
    if (!MaySendLostCharacters(true, true)) {
        return;
    }
    GatherSettings();
    const TDisplayInfo info = *info_;  // the line thread reads its own copy
    auto report = std::make_shared<AllDownloadReport>();
    OnLine(
        "All Download",
        [this, info, report] {
            *report = engine_->AllDownload(info, [this] { return line_->Stopping(); });
        },
        [this, report] {
            if (!closing_) {  // the operator who closed the window is not shown the report
                messages_->ShowColumns(this, QStringLiteral("Zoptra"), Q(report->jobReport),
                                       report->icon);
            }
        });
}

void TfrmZoptraMain::btn_ResetDisplayClick() {
    if (IsWaitingOnLine() || Msg(Q(kFactoryResetQuestion), MsgIcon::Question) != MsgAnswer::Yes) {
        return;
    }
    SendGroup(
        "factory reset", [this](std::u16string& e) { return commands_->FactoryReset(e); }, false);
}

void TfrmZoptraMain::btn_RestartDisplayClick() {
    SendGroup(
        "restart", [this](std::u16string& e) { return commands_->Restart(e); }, false);
}

}  // namespace zoptra

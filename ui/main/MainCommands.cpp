// The window's buttons that talk to the display: the "Setting" buttons of the setting tabs,
// the two group buttons, "Get Setting", "All Download", "Restore Display", "Restart Display".
// Each sends its commands in a fixed order and stops at the first failure; a setting group sends
// the commands of All Download's lists (SettingGroupCommands) with the waits of its button. A
// button submits its commands as one job of the window's line and returns; the box comes once
// the job is over.

#include <memory>

#include "comm/Vfd.h"
#include "core/Catalogues.h"
#include "core/DisplayInfo.h"
#include "engine/Engine.h"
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

void TfrmZoptraMain::SendSettingGroups(std::string name, std::initializer_list<SettingGroup> groups,
                                       bool doneBox) {
    GatherSettings();
    // The line thread sends its own copy of the commands.
    std::vector<AllDownloadCommand> commands = SettingGroupCommands(*info_, groups);
    SendGroup(
        std::move(name),
        [this, commands = std::move(commands)](std::u16string& e) {
            return SendSettingGroup(
                commands, *commands_,
                [this](std::u16string& waitText) { return commands_->WaitDevice(waitText, false); },
                e);
        },
        doneBox);
}

void TfrmZoptraMain::btn_HeaderSetClick() {
    SendSettingGroups("header", {SettingGroup::Header});
}

void TfrmZoptraMain::btn_TextSetClick() {
    if (!MaySendLostCharacters(false, true)) {
        return;
    }
    SendSettingGroups("main text", {SettingGroup::Main, SettingGroup::MainText});
}

void TfrmZoptraMain::btn_FooterSetClick() {
    SendSettingGroups("footer", {SettingGroup::Footer});
}

void TfrmZoptraMain::btn_brightness_setClick() {
    SendSettingGroups("brightness", {SettingGroup::Brightness}, false);
}

void TfrmZoptraMain::btn_DownloadSettingClick() {
    if (!MaySendLostCharacters(true, false)) {
        return;
    }
    SendSettingGroups("welcome message", {SettingGroup::Welcome});
}

void TfrmZoptraMain::btn_DownloadCodePageClick() {
    SendSettingGroups("code page", {SettingGroup::CodePage});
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
            if (!controls_
                     ->Closing()) {  // the operator who closed the window is not shown the report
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

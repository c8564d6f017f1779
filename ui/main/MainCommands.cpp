// The window's buttons that talk to the display: the "Setting" buttons of the setting tabs,
// the two group buttons, "Get Setting", "All Download", "Restore Display", "Restart Display".
// Each sends its commands in a fixed order and stops at the first failure.

#include "comm/Connection.h"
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
#include "ui_TfrmZoptraMain.h"

namespace zoptra {

namespace {

const QString kDone = QStringLiteral("Done!");
const QString kFail = QStringLiteral("Fail!");

}  // namespace

void TfrmZoptraMain::ShowCommandResult(bool ok, const std::u16string& errText) {
    if (ok) {
        Msg(kDone, MsgIcon::Information);
    } else {
        Msg(Q(errText), MsgIcon::Error);
    }
}

bool TfrmZoptraMain::SendColourPair(int area, std::int32_t text, std::int32_t back) {
    std::u16string errText;
    const auto a = static_cast<std::uint8_t>(area);
    const ColourChannels t = ChannelsOfColour(text);
    const ColourChannels b = ChannelsOfColour(back);
    if (!commands_->SetTextColor(a, t.red, t.green, t.blue, errText) ||
        !commands_->SetBackColor(a, b.red, b.green, b.blue, errText)) {
        Msg(Q(errText), MsgIcon::Error);
        return false;
    }
    return true;
}

void TfrmZoptraMain::btn_commandSetClick() {
    // The row itself is sent ("AUTO" as 14, not its number 255).
    const int row = ui_->cbb_down_CommandMode->currentIndex();
    std::u16string errText;
    const bool ok = row >= 0 && commands_->SetCommandMode(row, errText);
    Msg(ok ? kDone : kFail, ok ? MsgIcon::Information : MsgIcon::Warning);
}

void TfrmZoptraMain::btn_baudrateSetClick() {
    GatherSettings();
    const int row = info_->Baud_Rate;
    std::u16string errText;
    // No row selected (255): nothing the display could take is sent.
    const bool ok =
        row < static_cast<int>(PortBaudRates.size()) && commands_->SetBaudRate(row, errText);
    if (!ok) {
        Msg(kFail, MsgIcon::Warning);
        return;
    }
    ui_->cbb_BaudRate->setCurrentIndex(row);
    CommBaudRate = ui_->cbb_BaudRate->currentText().toInt();
    Msg(kDone, MsgIcon::Information);
}

void TfrmZoptraMain::btn_HeaderSetClick() {
    GatherSettings();
    const TDisplayInfo& info = *info_;
    if (!SendColourPair(kAreaHeader, info.tp_font_rgb_888, info.tp_back_rgb_888)) {
        return;
    }
    std::u16string errText;
    ShowCommandResult(commands_->SetTitleMode(info.tp_mode, errText), errText);
}

void TfrmZoptraMain::btn_TextSetClick() {
    GatherSettings();
    const TDisplayInfo& info = *info_;
    if (!SendColourPair(kAreaMainText, info.font_Foreground_color_888,
                        info.font_Background_color_888)) {
        return;
    }
    std::u16string errText;
    if (!commands_->SetMainTextLines(info.line_mode, errText)) {
        Msg(Q(errText), MsgIcon::Error);
        return;
    }
    ShowCommandResult(commands_->SetMainText(info.main_str, errText), errText);
}

void TfrmZoptraMain::btn_FooterSetClick() {
    GatherSettings();
    const TDisplayInfo& info = *info_;
    if (SendColourPair(kAreaFooter, info.bm_font_rgb_888, info.bm_back_rgb_888)) {
        Msg(kDone, MsgIcon::Information);
    }
}

void TfrmZoptraMain::btn_brightness_setClick() {
    GatherSettings();
    std::u16string errText;
    if (!commands_->SetBrightness(info_->back_light_set, errText)) {
        Msg(Q(errText), MsgIcon::Error);
    }
}

void TfrmZoptraMain::btn_DownloadSettingClick() {
    GatherSettings();
    const TDisplayInfo& info = *info_;
    std::u16string errText;
    const auto waitDisplay = [&] {
        if (commands_->WaitDevice(errText, false)) {
            return true;
        }
        Msg(QStringLiteral("Not found the devies:") + Q(errText), MsgIcon::Error);
        return false;
    };
    if (!commands_->SetWelcomeLine1(info.wel_mess1, errText)) {
        Msg(Q(errText), MsgIcon::Error);
        return;
    }
    if (!waitDisplay()) {
        return;
    }
    if (!commands_->SetWelcomeLine2(info.wel_mess2, errText)) {
        Msg(Q(errText), MsgIcon::Error);
        return;
    }
    if (!waitDisplay()) {
        return;
    }
    ShowCommandResult(commands_->SetWelcomeScroll(info.temp2, errText), errText);
}

void TfrmZoptraMain::btn_DownloadCodePageClick() {
    GatherSettings();
    const TDisplayInfo& info = *info_;
    std::u16string errText;
    if (!commands_->SelectInterChar(info.Char_No, errText)) {
        Msg(Q(errText), MsgIcon::Error);
        return;
    }
    if (!commands_->SelectCodePage(info.Expand_Char_No, errText)) {
        Msg(Q(errText), MsgIcon::Error);
        return;
    }
    RunOnLine([] { SleepFor(std::chrono::milliseconds(1000)); });
    Msg(kDone, MsgIcon::Information);
}

void TfrmZoptraMain::btn_GetSettingClick() {
    std::u16string errText;
    std::u16string json;
    commands_->GetConfiguration(errText, json);
    if (json.empty()) {
        Msg(QStringLiteral("Get Settings Error!"), MsgIcon::Warning);
        return;
    }
    if (ApplySettingsJson(json, errText)) {
        Msg(QStringLiteral("Get Settings from Display Success!"), MsgIcon::Information);
    } else {
        Msg(Q(errText), MsgIcon::Warning);
    }
}

void TfrmZoptraMain::btn_AllDownloadClick() {
    if (Msg(QStringLiteral("Do you want to download all settings?"), MsgIcon::Question) !=
        MsgAnswer::Yes) {
        return;
    }
    GatherSettings();
    const TDisplayInfo info = *info_;  // the line thread reads its own copy
    AllDownloadReport report;
    RunOnLine([&] { report = engine_->AllDownload(info); });
    if (!closing_) {  // the operator who closed the window is not shown the report
        messages_->ShowColumns(this, QStringLiteral("Zoptra"), Q(report.jobReport), report.icon);
    }
}

void TfrmZoptraMain::btn_ResetDisplayClick() {
    if (Msg(Q(kFactoryResetQuestion), MsgIcon::Question) != MsgAnswer::Yes) {
        return;
    }
    std::u16string errText;
    if (!commands_->FactoryReset(errText)) {
        Msg(Q(errText), MsgIcon::Error);
    }
}

void TfrmZoptraMain::btn_RestartDisplayClick() {
    std::u16string errText;
    if (!commands_->Restart(errText)) {
        Msg(Q(errText), MsgIcon::Error);
    }
}

}  // namespace zoptra

// "Save Settings" and "Load Settings": the settings record as a .ini file holding its JSON.

#include <QFile>
#include <QFileInfo>

#include "core/AtomicFile.h"
#include "core/DisplayInfo.h"
#include "core/SettingsJson.h"
#include "ui/main/FileDialog.h"
#include "ui/main/QtText.h"
#include "ui/main/SettingsFileName.h"
#include "ui/main/SettingsFolder.h"
#include "ui/main/TfrmZoptraMain.h"

namespace zoptra {

namespace {

const QString kSettingsFilter = QStringLiteral("Settings Files(*.ini)|*.ini");

}  // namespace

QString TfrmZoptraMain::SettingsDialogFolder() const {
    SettingsFolderPlaces places = SystemSettingsFolderPlaces(seams_.preferencesFile);
    if (seams_.programFolder) {
        places.program = seams_.programFolder();
    }
    return SettingsStartFolder(places);
}

void TfrmZoptraMain::KeepSettingsFolder(const QString& chosen) {
    RememberSettingsFolder(seams_.preferencesFile, QFileInfo(chosen).absolutePath());
}

void TfrmZoptraMain::btn_savesettingsClick() {
    GatherSettings();
    const QString chosen = dialogs_->SaveFileName(this, SettingsDialogFolder(),
                                                  QStringLiteral("Zoptra"), kSettingsFilter);
    if (chosen.isEmpty()) {
        return;
    }
    KeepSettingsFolder(chosen);
    // Asked about the file that is written, whatever name was typed: "settings" and
    // "settings.txt" both replace settings.ini.
    const QString fileName = SettingsFileName(chosen);
    if (QFileInfo::exists(fileName) &&
        Msg(ReplaceFileQuestion(fileName), MsgIcon::Question) != MsgAnswer::Yes) {
        return;
    }
    const Status written =
        WriteFileAtomically(QFile::encodeName(fileName).toStdString(), SettingsFileBytes(*info_));
    if (!written) {
        Msg(Q(written.error()), MsgIcon::Error);
        return;
    }
    Msg(QStringLiteral("Save Settings File Success:") + fileName, MsgIcon::Information);
}

void TfrmZoptraMain::btn_loadsettingsClick() {
    GatherSettings();
    const QString chosen = dialogs_->OpenFileName(this, SettingsDialogFolder(), kSettingsFilter);
    if (chosen.isEmpty()) {
        return;
    }
    KeepSettingsFolder(chosen);
    const std::optional<std::string> bytes = ReadSettingsFile(chosen);
    if (!bytes || bytes->empty()) {
        Msg(QStringLiteral("Load Settings Error!"), MsgIcon::Warning);
        return;
    }
    std::u16string errText;
    if (ApplySettingsJson(SettingsBytesToText(*bytes), errText)) {
        Msg(QStringLiteral("Load Settings Success!"), MsgIcon::Information);
    } else {
        Msg(Q(errText), MsgIcon::Warning);
    }
}

}  // namespace zoptra

// "Save Settings" and "Load Settings": the settings record as a .ini file holding its JSON.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <vector>

#include "core/AtomicFile.h"
#include "core/DisplayInfo.h"
#include "core/InputFile.h"
#include "core/SettingsCheck.h"
#include "core/SettingsJson.h"
#include "core/SettingsMemberValue.h"
#include "ui/main/FileDialog.h"
#include "ui/main/QtText.h"
#include "ui/main/SettingsFileName.h"
#include "ui/main/SettingsFolder.h"
#include "ui/main/TfrmZoptraMain.h"

namespace zoptra {

namespace {

const QString kSettingsFilter =
    QStringLiteral(QT_TRANSLATE_NOOP("FileDialog", "Settings Files(*.ini)|*.ini"));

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
    // Read as zoptra-cli reads it: a regular file within the limit, opened without blocking.
    const Result<std::string> bytes =
        ReadInputFile(QFile::encodeName(chosen).toStdString(), kMaxSettingsJsonLength);
    if (!bytes) {
        Msg(Q(kLoadSettingsError) + u'\n' + chosen + QStringLiteral(": ") + Q(bytes.error()),
            MsgIcon::Warning);
        return;
    }
    LoadSettingsText(chosen, SettingsBytesToText(*bytes));
}

void TfrmZoptraMain::LoadSettingsText(const QString& fileName, const std::u16string& text) {
    TDisplayInfo read = *info_;
    const SettingsReadResult result = ReadSettingsJson(text, read);
    if (!result.ok()) {
        Msg(ReadFailureText(fileName, result), MsgIcon::Warning);
        return;
    }
    const std::vector<SettingsProblem> problems = CheckSettingsMembers(read, result);
    QStringList refused;
    QStringList kept;
    for (const SettingsProblem& problem : problems) {
        if (problem.kind != SettingsProblemKind::OutOfRange) {
            refused << Q(problem.text);
            continue;
        }
        // The window keeps its own value, so what it shows is valid and is what it sends.
        CopySettingsMember(problem.member, *info_, read);
        kept << Q(problem.text) + QStringLiteral(": ") +
                    QCoreApplication::translate("WindowTexts", "kept %1")
                        .arg(SettingsMemberNumber(read, problem.member).value_or(0));
    }
    if (!refused.isEmpty()) {
        Msg(Q(kLoadSettingsError) + u'\n' + fileName + QStringLiteral(":\n") + refused.join(u'\n'),
            MsgIcon::Warning);
        return;
    }
    std::u16string errText;
    if (!ShowReadSettings(read, errText)) {
        Msg(Q(errText), MsgIcon::Warning);
        return;
    }
    if (kept.isEmpty()) {
        Msg(QStringLiteral("Load Settings Success!"), MsgIcon::Information);
        return;
    }
    Msg(QStringLiteral("Load Settings Success!\n") +
            QCoreApplication::translate(
                "WindowTexts", "%1: the window keeps its own value of each member out of range:")
                .arg(fileName) +
            u'\n' + kept.join(u'\n'),
        MsgIcon::Warning);
}

QString TfrmZoptraMain::ReadFailureText(const QString& fileName, const SettingsReadResult& result) {
    if (result.error != SettingsReadError::NotJson) {
        return Q(result.errText) + u'\n' + fileName;
    }
    const QString where =
        result.errorLine > 0
            ? QCoreApplication::translate("WindowTexts", "not JSON at line %1")
                  .arg(result.errorLine)
            : QCoreApplication::translate("WindowTexts", "not JSON (nested too deeply)");
    return Q(result.errText) + u'\n' + fileName + QStringLiteral(": ") + where;
}

}  // namespace zoptra

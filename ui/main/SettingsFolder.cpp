/*
 * Picks a starting folder from four candidates and keeps the last one used under one QSettings
 * key. The choice depends on the given places and the state of the disk; storing a folder writes
 * the key that the gathering step reads, so it comes back as the first candidate.
 */
#include "ui/main/SettingsFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace zoptra {

namespace {

const QString kFolderKey = QStringLiteral("settings/folder");

bool IsFolder(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

bool IsWritableFolder(const QString& folder) {
    return IsFolder(folder) && QFileInfo(folder).isWritable();
}

std::unique_ptr<QSettings> Preferences(const QString& preferencesFile) {
    if (!preferencesFile.isEmpty()) {
        return std::make_unique<QSettings>(preferencesFile, QSettings::IniFormat);
    }
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("zoptra"), QStringLiteral("zoptra"));
}

}  // namespace

QString SettingsStartFolder(const SettingsFolderPlaces& places) {
    if (IsFolder(places.remembered)) {
        return places.remembered;
    }
    // Write access is asked of this candidate alone: a remembered /usr/bin still wins above.
    if (IsWritableFolder(places.program)) {
        return places.program;
    }
    if (IsFolder(places.documents)) {
        return places.documents;
    }
    // Returned unchecked, as the last resort.
    return places.home;
}

SettingsFolderPlaces SystemSettingsFolderPlaces(const QString& preferencesFile) {
    SettingsFolderPlaces places;
    places.remembered = Preferences(preferencesFile)->value(kFolderKey).toString();
    places.program = QCoreApplication::applicationDirPath();
    places.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    places.home = QDir::homePath();
    return places;
}

void RememberSettingsFolder(const QString& preferencesFile, const QString& folder) {
    // The temporary QSettings dies at the end of this statement, and its destructor writes the
    // change out.
    Preferences(preferencesFile)->setValue(kFolderKey, folder);
}

}  // namespace zoptra

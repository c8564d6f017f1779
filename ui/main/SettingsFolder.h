#pragma once
// The folder in which "Save Settings" and "Load Settings" open their dialogs. An installed
// program's own folder (/usr/bin) cannot be written by its users, so it is taken only when it
// can; the folder last used is kept across runs in the user's preferences.

#include <QString>

namespace zoptra {

struct SettingsFolderPlaces {
    QString remembered;  // the folder of the last file saved or loaded, empty when none
    QString program;     // the program's own folder
    QString documents;   // the user's documents folder (XDG_DOCUMENTS_DIR)
    QString home;
};

// The remembered folder while it still exists, else the program's folder when this user may
// write there, else the documents folder when it exists, else home.
QString SettingsStartFolder(const SettingsFolderPlaces& places);

// The places of this user and program; preferencesFile empty means the user's preferences file
// ($XDG_CONFIG_HOME/zoptra/zoptra.conf).
SettingsFolderPlaces SystemSettingsFolderPlaces(const QString& preferencesFile);

// Keeps the folder for the next dialog, in this run and the next ones.
void RememberSettingsFolder(const QString& preferencesFile, const QString& folder);

}  // namespace zoptra

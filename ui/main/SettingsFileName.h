#pragma once
// The names of settings files.

#include <QString>

namespace zoptra {

// The name a settings file is saved under: no extension gets ".ini" appended, any other
// extension is replaced by ".ini", ".ini" stays.
QString SettingsFileName(const QString& chosen);

}  // namespace zoptra

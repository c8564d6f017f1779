#pragma once
// Names and contents of settings files.

#include <QString>
#include <optional>
#include <string>

namespace zoptra {

// Settings files larger than this are refused unread.
inline constexpr qint64 kMaxSettingsFileBytes = 1024 * 1024;

// The name a settings file is saved under: no extension gets ".ini" appended, any other
// extension is replaced by ".ini", ".ini" stays.
QString SettingsFileName(const QString& chosen);

// The whole file, or nothing when it cannot be opened or is larger than the limit.
std::optional<std::string> ReadSettingsFile(const QString& fileName);

}  // namespace zoptra

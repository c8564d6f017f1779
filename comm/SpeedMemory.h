#pragma once
// The speed at which a display last answered on each port, so that the next Connect tries it
// first. Kept in port-speeds.json in the state folder (core/UserFolders.h:
// ~/.local/state/zoptra on Linux, %LOCALAPPDATA%\Zoptra on Windows), per port by its
// /dev/serial/by-id name when it has one (the same adapter keeps it when it comes back as
// another ttyUSB), else by its path; on Windows by its COM name. Only a cache: an unreadable or
// corrupt file (not a regular file, over 64 KiB, nested deeper than the ports and their speeds
// need) counts as empty and is replaced whole (atomically, 0600, only the ports and their speeds)
// at the next success; nothing found on the line ever depends on it. Runs at the same time change
// it one after the other, under a lock on port-speeds.json.lock beside it (comm/SpeedMemoryLock.h).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zoptra {

std::filesystem::path SpeedMemoryFile();

// The name a port is remembered by.
std::string SpeedMemoryKey(const std::string& portPath);

std::optional<std::int32_t> RememberedSpeed(const std::string& portPath);

// Best effort: a file that cannot be written leaves the old one as it was.
void RememberSpeed(const std::string& portPath, std::int32_t baudRate);

}  // namespace zoptra

#pragma once
// What each system does its own way for the remembered speeds (comm/SpeedMemory.h): the name a
// port is remembered by, and the lock beside the file (comm/SpeedMemoryPosix.cpp: flock;
// comm/SpeedMemoryWindows.cpp: LockFileEx).

#include <filesystem>
#include <memory>

namespace zoptra {

// The lock beside file (file + ".lock"), held while it is read, changed and written, so that
// runs at the same time on other ports do not undo each other's speeds; it goes with the last
// copy of the pointer. Creates file's folder, for this user alone, when it is missing. Null when
// the lock cannot be had: other runs hold it for one read and one write, and one that holds it
// longer (stopped in a debugger, say) costs two seconds and the speed is not remembered.
std::shared_ptr<void> LockSpeedMemory(const std::filesystem::path& file);

}  // namespace zoptra

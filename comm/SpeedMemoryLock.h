#pragma once
// The lock beside the remembered speeds (comm/SpeedMemory.h): one wait, written once
// (comm/SpeedMemoryLock.cpp), over a try that each system makes its own way
// (comm/SpeedMemoryPosix.cpp: flock; comm/SpeedMemoryWindows.cpp: LockFileEx).

#include <chrono>
#include <filesystem>
#include <memory>

namespace zoptra {

// The lock beside file (file + ".lock"), held while it is read, changed and written, so that
// runs at the same time on other ports do not undo each other's speeds; it goes with the last
// copy of the pointer. Creates file's folder, for this user alone, when it is missing. Each run
// holds it for one read and one write, but the write's flush may take half a second on a disk
// busy with other work, and twenty runs started together queue for it: the wait goes on while
// the file keeps changing (the runs ahead are getting through), up to kLongestSpeedMemoryWait.
// A holder that changes nothing for kSpeedMemoryPatience (stopped in a debugger, say) is given
// up on. Null when the lock cannot be had: the speed is then not remembered, which costs the
// next run a sweep.
std::shared_ptr<void> LockSpeedMemory(const std::filesystem::path& file);

inline constexpr std::chrono::seconds kSpeedMemoryPatience{5};
inline constexpr std::chrono::seconds kLongestSpeedMemoryWait{60};

// What each system does its own way. OpenSpeedMemoryLock creates the folder and opens the lock
// file (null when it cannot be opened or is not a regular file); TryLockSpeedMemory takes the
// lock on what it opened without waiting.
std::shared_ptr<void> OpenSpeedMemoryLock(const std::filesystem::path& file);
enum class LockTry { Taken, Busy, Failed };
LockTry TryLockSpeedMemory(void* lock);

}  // namespace zoptra

#include <windows.h>

#include <cctype>

#include "comm/SpeedMemory.h"
#include "comm/SpeedMemoryLock.h"

namespace zoptra {

std::shared_ptr<void> OpenSpeedMemoryLock(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder.parent_path(), ec);
    // The new folder takes the access list of %LOCALAPPDATA%, which is the user's alone.
    (void)::CreateDirectoryW(folder.c_str(), nullptr);
    std::filesystem::path lockPath = file;
    lockPath += L".lock";
    const HANDLE handle = ::CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    // Closing the handle gives the lock back.
    std::shared_ptr<void> lock(handle, [](void* h) { ::CloseHandle(h); });
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        return nullptr;
    return lock;
}

LockTry TryLockSpeedMemory(void* lock) {
    OVERLAPPED whole{};
    if (::LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole))
        return LockTry::Taken;
    return ::GetLastError() == ERROR_LOCK_VIOLATION ? LockTry::Busy : LockTry::Failed;
}

// By the COM name in capitals, whichever way it was written: com3 and \\.\COM3 are COM3.
std::string SpeedMemoryKey(const std::string& portPath) {
    std::string name = portPath;
    if (name.rfind("\\\\.\\", 0) == 0)
        name.erase(0, 4);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace zoptra

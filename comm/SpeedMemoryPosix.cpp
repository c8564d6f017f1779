#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "comm/PortIdentity.h"
#include "comm/PortPaths.h"
#include "comm/SpeedMemory.h"
#include "comm/SpeedMemoryLock.h"
#include "core/Descriptor.h"

namespace zoptra {

std::shared_ptr<void> OpenSpeedMemoryLock(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder.parent_path(), ec);
    (void)::mkdir(folder.c_str(), 0700);
    const std::string lockPath = file.string() + ".lock";
    auto lock = std::make_shared<Descriptor>(
        ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat st {};
    if (!lock->valid() || ::fstat(lock->get(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    return lock;
}

LockTry TryLockSpeedMemory(void* lock) {
    if (::flock(static_cast<Descriptor*>(lock)->get(), LOCK_EX | LOCK_NB) == 0)
        return LockTry::Taken;
    return errno == EWOULDBLOCK || errno == EINTR ? LockTry::Busy : LockTry::Failed;
}

// By the /dev/serial/by-id name when the port has one (the same adapter keeps it when it comes
// back as another ttyUSB), else by its path.
std::string SpeedMemoryKey(const std::string& portPath) {
    std::string path = DevicePathOf(portPath);
    if (path.rfind("/dev/serial/by-id/", 0) == 0)
        return std::filesystem::path(path).filename().string();
    const PortIdentity port = IdentifyPort(path);
    if (!port.byIdLink.empty())
        return std::filesystem::path(port.byIdLink).filename().string();
    return path;
}

}  // namespace zoptra

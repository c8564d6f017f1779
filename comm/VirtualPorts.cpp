#include "comm/VirtualPorts.h"
#include "core/SystemError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace zoptra {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxLockFile = 1024;

std::string ValueOf(const std::string& text, const std::string& key) {
    const std::string head = key + "=";
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(at, head.size(), head) == 0)
            return text.substr(at + head.size(), end - at - head.size());
        at = end + 1;
    }
    return {};
}

std::string LinkTarget(const std::string& linkPath) {
    std::array<char, 4096> target{};
    const ssize_t n = ::readlink(linkPath.c_str(), target.data(), target.size() - 1);
    return n > 0 ? std::string(target.data(), static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

std::string VirtualPortDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0')
        return std::string(runtime) + "/zoptra/ports";
    // $TMPDIR as every program takes it, so that a test (or a user) may give a folder of its own.
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec || temp.empty())
        temp = "/tmp";
    return (temp / ("zoptra-" + std::to_string(::getuid()))).string() + "/ports";
}

bool IsVirtualPortPath(const std::string& path) {
    const fs::path p = fs::path(path).lexically_normal();
    return p.has_filename() &&
           p.parent_path() == fs::path(VirtualPortDirectory()).lexically_normal();
}

std::string VirtualPortLockPath(const std::string& linkPath) {
    return linkPath + ".lock";
}

std::optional<VirtualPortOwner> LiveVirtualPort(const std::string& linkPath) {
    const int fd = ::open(VirtualPortLockPath(linkPath).c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    // A lock we could take ourselves is held by nobody: the display is gone.
    const bool held = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                      ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    std::string text(kMaxLockFile, '\0');
    const ssize_t n = held ? ::read(fd, text.data(), text.size()) : -1;
    ::close(fd);
    if (n <= 0)
        return std::nullopt;
    text.resize(static_cast<std::size_t>(n));
    VirtualPortOwner owner{ValueOf(text, "model"), ValueOf(text, "terminal")};
    const std::string pid = ValueOf(text, "pid");
    if (!pid.empty() && pid.size() < 10 && pid.find_first_not_of("0123456789") == std::string::npos)
        owner.pid = std::stoi(pid);
    if (owner.terminal.empty() || owner.terminal != LinkTarget(linkPath))
        return std::nullopt;
    return owner;
}

void RemoveDeadVirtualPort(const std::string& linkPath) {
    if (LiveVirtualPort(linkPath))
        return;
    std::error_code ec;
    fs::remove(linkPath, ec);
    fs::remove(VirtualPortLockPath(linkPath), ec);
}

VirtualPortClaim::~VirtualPortClaim() {
    Release();
}

bool VirtualPortClaim::Claim(const std::string& linkPath, const VirtualPortOwner& owner,
                             std::string* error) {
    Release();
    const std::string lockPath = VirtualPortLockPath(linkPath);
    auto fail = [&](const char* what) {
        if (error)
            *error = std::string(what) + " " + lockPath + ": " + SystemErrorText(errno);
        Release();
        return false;
    };
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return fail("cannot create");
    lockPath_ = lockPath;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0)
        return fail("cannot lock");
    const std::string text = "model=" + owner.model + "\nterminal=" + owner.terminal +
                             "\npid=" + std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) != 0 ||
        ::write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        return fail("cannot write");
    return true;
}

void VirtualPortClaim::Release() {
    if (fd_ < 0)
        return;
    std::error_code ec;
    fs::remove(lockPath_, ec);  // before the lock goes, so nobody finds a free lock to trust
    ::close(fd_);
    fd_ = -1;
    lockPath_.clear();
}

}  // namespace zoptra

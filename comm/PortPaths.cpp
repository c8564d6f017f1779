#include "comm/PortPaths.h"

#include <unistd.h>

#include <array>
#include <filesystem>

#include "comm/SystemRoot.h"

namespace zoptra {

namespace fs = std::filesystem;

std::string DevicePathOf(const std::string& portName) {
    if (!portName.empty() && portName.find('/') == std::string::npos)
        return "/dev/" + portName;
    return portName;
}

namespace {

// One step along a link; false when path is no link.
bool FollowOneLink(fs::path& at) {
    std::array<char, 4096> target{};
    const std::string rooted = Rooted(at.string());
    const ssize_t n = ::readlink(rooted.c_str(), target.data(), target.size() - 1);
    if (n <= 0)
        return false;
    const fs::path next(std::string(target.data(), static_cast<std::size_t>(n)));
    at = (next.is_absolute() ? next : at.parent_path() / next).lexically_normal();
    return true;
}

// /dev/NAME of a tty that sysfs knows.
bool IsKnownTtyNode(const fs::path& at) {
    std::error_code ec;
    return at.parent_path() == "/dev" &&
           fs::exists(Rooted("/sys/class/tty/" + at.filename().string()), ec);
}

}  // namespace

std::string FollowLinks(const std::string& path) {
    fs::path at = fs::path(DevicePathOf(path)).lexically_normal();
    for (int hops = 0; hops < 16 && FollowOneLink(at); ++hops) {
    }
    return at.string();
}

std::string TtyNameOf(const std::string& portPath) {
    if (portPath.empty())
        return {};
    fs::path at = fs::path(DevicePathOf(portPath)).lexically_normal();
    // A tty node ends the walk even where a test tree makes it a link to a pty.
    for (int hops = 0; hops < 16 && !IsKnownTtyNode(at) && FollowOneLink(at); ++hops) {
    }
    return at.filename().string();
}

}  // namespace zoptra

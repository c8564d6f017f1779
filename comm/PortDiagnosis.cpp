#include "comm/PortDiagnosis.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "comm/PortPaths.h"
#include "comm/SystemRoot.h"
#include "core/Accounts.h"

namespace zoptra {
namespace {

namespace fs = std::filesystem;

// What open() reaches for the port: a device node inside the system root, else the path.
std::string DeviceFile(const std::string& portPath) {
    const std::string path = DevicePathOf(portPath);
    return path.rfind("/dev/", 0) == 0 ? Rooted(path) : path;
}

std::string ModeText(mode_t mode) {
    std::string text = S_ISCHR(mode) ? "c" : S_ISREG(mode) ? "-" : S_ISDIR(mode) ? "d" : "?";
    const char* letters = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit)
        text += (mode & (0400 >> bit)) ? letters[bit] : '-';
    return text;
}

bool SessionHasGroup(gid_t gid) {
    if (::getegid() == gid)
        return true;
    std::array<gid_t, 256> groups{};
    const int n = ::getgroups(static_cast<int>(groups.size()), groups.data());
    return n > 0 && std::find(groups.begin(), groups.begin() + n, gid) != groups.begin() + n;
}

// The groups the user belongs to by the group database, as the next login will have them.
bool UserIsInGroup(const std::string& user, gid_t primary, gid_t gid) {
    std::array<gid_t, 256> groups{};
    int n = static_cast<int>(groups.size());
    if (::getgrouplist(user.c_str(), primary, groups.data(), &n) < 0)
        return false;
    return std::find(groups.begin(), groups.begin() + n, gid) != groups.begin() + n;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    if (S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode))
        return a.st_rdev == b.st_rdev;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string CommandOf(const fs::path& processFolder) {
    std::ifstream in(processFolder / "comm");
    std::string command;
    std::getline(in, command);
    return command.substr(0, 64);
}

bool AllDigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

PortAccess ExaminePortAccess(const std::string& portPath) {
    PortAccess access;
    access.userName = UserName(::geteuid());
    const std::string file = DeviceFile(portPath);
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return access;
    access.exists = true;
    access.owner = UserName(st.st_uid);
    access.group = GroupName(st.st_gid);
    access.modeText = ModeText(st.st_mode);
    access.canOpen = ::access(file.c_str(), R_OK | W_OK) == 0;
    if (!access.canOpen && (st.st_mode & S_IRGRP) && (st.st_mode & S_IWGRP) &&
        !SessionHasGroup(st.st_gid)) {
        access.groupToJoin = access.group;
        const std::optional<Account> me = AccountOf(::geteuid());
        access.joinedButNotLoggedIn = me && UserIsInGroup(me->name, me->group, st.st_gid);
    }
    return access;
}

std::string PortAccessFix(const PortAccess& access) {
    if (access.canOpen || access.groupToJoin.empty())
        return {};
    if (access.joinedButNotLoggedIn)
        return "you are in the group " + access.groupToJoin +
               " since this session began: log in again";
    return "sudo usermod -aG " + access.groupToJoin + " " + access.userName + ", then log in again";
}

PortHolders FindPortHolders(const std::string& portPath) {
    PortHolders found;
    struct stat target {};
    if (::stat(DeviceFile(portPath).c_str(), &target) != 0)
        return found;
    const std::string self = std::to_string(::getpid());
    std::error_code ec;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", ec)) {
        const std::string pid = process.path().filename().string();
        if (!AllDigits(pid) || pid == self)
            continue;
        std::error_code fdError;
        fs::directory_iterator fds(process.path() / "fd", fdError);
        if (fdError) {
            found.someUnseen = found.someUnseen || fdError.value() == EACCES;
            continue;
        }
        for (const fs::directory_entry& fd : fds) {
            struct stat st {};
            if (::stat(fd.path().c_str(), &st) == 0 && SameFile(st, target)) {
                found.holders.push_back({std::stoi(pid), CommandOf(process.path())});
                break;
            }
        }
    }
    std::sort(found.holders.begin(), found.holders.end(),
              [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
    return found;
}

ModemManagerState ModemManagerFor(const std::string& portPath) {
    ModemManagerState state;
    std::error_code ec;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", ec)) {
        if (AllDigits(process.path().filename().string()) &&
            CommandOf(process.path()) == "ModemManager") {
            state.running = true;
            break;
        }
    }
    // udev keeps each device's properties in /run/udev/data/c<major>:<minor>.
    std::ifstream dev(Rooted("/sys/class/tty/" + TtyNameOf(portPath) + "/dev"));
    std::string number;
    if (!std::getline(dev, number) || number.empty())
        return state;
    std::ifstream properties(Rooted("/run/udev/data/c" + number));
    std::string line;
    while (std::getline(properties, line)) {
        if (line == "E:ID_MM_DEVICE_IGNORE=1")
            state.ignoresDevice = true;
    }
    return state;
}

}  // namespace zoptra

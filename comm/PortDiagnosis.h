#pragma once
// What stands between the user and a port: whether the device is there, who may open it, which
// other processes hold it, and whether ModemManager keeps away from it. For zoptra-cli doctor.

#include <string>
#include <vector>

namespace zoptra {

struct PortAccess {
    bool exists = false;
    std::string owner;     // user name (or number) of the device
    std::string group;     // its group
    std::string modeText;  // as ls shows it: crw-rw----
    bool canOpen = false;  // this user may read and write it
    // When not: the group that would let the user in, and whether the user is already in it
    // but this session started before (then logging in again is all it takes).
    std::string groupToJoin;
    bool joinedButNotLoggedIn = false;
    std::string userName;
};

// The device behind the port path (links followed; inside the system root for /dev paths).
PortAccess ExaminePortAccess(const std::string& portPath);

// "sudo usermod -aG dialout till, then log in again" or "log in again ...", for an access that
// is refused; empty when the user may open the port or no group would help.
std::string PortAccessFix(const PortAccess& access);

struct PortHolder {
    int pid = 0;
    std::string command;
};

struct PortHolders {
    std::vector<PortHolder> holders;  // other processes with the device open
    bool someUnseen = false;          // processes of other users could not be looked at
};

// From /proc/*/fd: every other process that has the port's device open.
PortHolders FindPortHolders(const std::string& portPath);

struct ModemManagerState {
    bool running = false;
    bool ignoresDevice = false;  // udev gave the device ID_MM_DEVICE_IGNORE=1
};

ModemManagerState ModemManagerFor(const std::string& portPath);

}  // namespace zoptra

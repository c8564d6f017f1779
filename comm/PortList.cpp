#include "comm/PortList.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "comm/SystemRoot.h"
#include "comm/VirtualPorts.h"

namespace zoptra {
namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kListError = u"Error opening registry key for serial port list";

// The 8250 driver shows every possible ttyS with a device behind it; type 0 means no UART.
bool IsPlaceholderUart(const fs::path& ttyEntry) {
    std::ifstream in(ttyEntry / "type");
    int type = -1;
    return in && (in >> type) && type == 0;
}

bool ListSysfsTtys(std::vector<PortIdentity>& out) {
    std::error_code ec;
    fs::directory_iterator it(Rooted("/sys/class/tty"), ec);
    if (ec)
        return false;
    for (const fs::directory_entry& entry : it) {
        std::error_code statError;
        if (!fs::exists(entry.path() / "device", statError))
            continue;
        if (IsPlaceholderUart(entry.path()))
            continue;
        out.push_back(IdentifyTty(entry.path().filename().string()));
    }
    return true;
}

// Another user could plant links in a folder he made or can write to (under /tmp, say): only a
// folder of our own that nobody else can write to, inside one of the same kind, is trusted.
bool IsOwnPrivateFolder(const fs::path& dir) {
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Links of running virtual displays; the link of a display that is gone is removed, so that a
// pty number given to somebody else's terminal is never offered.
void ListVirtualPorts(std::vector<PortIdentity>& out) {
    const std::string dir = VirtualPortDirectory();
    if (!IsOwnPrivateFolder(dir) || !IsOwnPrivateFolder(fs::path(dir).parent_path()))
        return;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec)
        return;
    for (const fs::directory_entry& entry : it) {
        std::error_code linkError;
        if (!entry.is_symlink(linkError))
            continue;
        const std::string link = entry.path().string();
        const PortIdentity port = IdentifyPort(link);
        if (port.terminal.empty()) {
            RemoveDeadVirtualPort(link);
            continue;
        }
        out.push_back(port);
    }
}

}  // namespace

bool ListSerialPorts(std::vector<PortIdentity>& ports, std::u16string& errText) {
    std::vector<PortIdentity> found;
    if (!ListSysfsTtys(found)) {
        errText = kListError;
        return false;
    }
    ListVirtualPorts(found);
    SortPortList(found);
    ports = std::move(found);
    return true;
}

}  // namespace zoptra

#include "comm/PortList.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/Utf.h"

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

bool ListSysfsTtys(const std::string& sysClassTty, std::vector<std::string>& out) {
    std::error_code ec;
    fs::directory_iterator it(sysClassTty, ec);
    if (ec)
        return false;
    for (const fs::directory_entry& entry : it) {
        std::error_code statError;
        if (!fs::exists(entry.path() / "device", statError))
            continue;
        if (IsPlaceholderUart(entry.path()))
            continue;
        out.push_back("/dev/" + entry.path().filename().string());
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

// Links of running virtual displays; a link whose pty is gone (a display that crashed) is left out.
void ListVirtualPorts(const std::string& dir, std::vector<std::string>& out) {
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
        if (!fs::exists(entry.path(), linkError))
            continue;
        out.push_back(entry.path().string());
    }
}

std::string Lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Names equal but for case keep one fixed order.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    const std::string la = Lowered(a);
    const std::string lb = Lowered(b);
    return la != lb ? la < lb : a < b;
}

}  // namespace

bool GetSerialPortListFrom(const std::string& sysClassTty, const std::string& virtualPortDir,
                           std::vector<std::u16string>& list, std::u16string& errText) {
    std::vector<std::string> found;
    if (!ListSysfsTtys(sysClassTty, found)) {
        errText = kListError;
        return false;
    }
    ListVirtualPorts(virtualPortDir, found);
    std::sort(found.begin(), found.end(), LessIgnoringCase);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    list.clear();
    for (const std::string& path : found)
        list.push_back(Utf8ToUtf16(path));
    return true;
}

bool GetSerialPortList(std::vector<std::u16string>& list, std::u16string& errText) {
    return GetSerialPortListFrom("/sys/class/tty", VirtualPortDirectory(), list, errText);
}

std::string VirtualPortDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0')
        return std::string(runtime) + "/zoptra/ports";
    return "/tmp/zoptra-" + std::to_string(::getuid()) + "/ports";
}

}  // namespace zoptra

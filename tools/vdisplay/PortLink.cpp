#include "tools/vdisplay/PortLink.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "tools/vdisplay/VirtualDisplay.h"

namespace zoptra {

namespace fs = std::filesystem;

namespace {

bool AllDigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// The pid in "<MODEL>-<pid>" or "<MODEL>-<pid>-<n>", or -1.
long PidOfLinkName(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t dash; (dash = name.find('-', at)) != std::string::npos; at = dash + 1) {
        parts.push_back(name.substr(at, dash - at));
    }
    parts.push_back(name.substr(at));
    if (parts.size() < 2 || !AllDigits(parts.back())) {
        return -1;
    }
    const std::string& pid = parts.size() >= 3 && AllDigits(parts[parts.size() - 2])
                                 ? parts[parts.size() - 2]
                                 : parts.back();
    return pid.size() > 9 ? -1 : std::strtol(pid.c_str(), nullptr, 10);
}

bool ProcessGone(long pid) {
    return pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::string SafeName(const std::string& model) {
    std::string name;
    for (char c : model) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        name += keep ? c : '_';
    }
    return name.empty() || name[0] == '.' ? "_" + name : name;
}

// Creates dir (mode 0700) and checks that it is a real directory of ours, not a link someone
// planted under /tmp.
bool PrivateDirectory(const fs::path& dir, std::string* error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (fs::path p = dir; !p.empty() && p != p.root_path(); p = p.parent_path()) {
        struct stat st {};
        if (lstat(p.c_str(), &st) != 0) {
            break;
        }
        if (p == dir || p == dir.parent_path()) {
            if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
                if (error) {
                    *error = p.string() + " is not a directory of this user";
                }
                return false;
            }
            chmod(p.c_str(), 0700);
        }
    }
    return fs::is_directory(dir, ec);
}

}  // namespace

fs::path VirtualPortsDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        return fs::path(runtime) / "zoptra" / "ports";
    }
    return fs::path("/tmp") / ("zoptra-" + std::to_string(getuid())) / "ports";
}

PortLink::~PortLink() {
    Remove();
}

bool PortLink::Create(const std::string& modelName, const std::string& target, std::string* error) {
    Remove();
    const fs::path dir = VirtualPortsDirectory();
    if (!PrivateDirectory(dir, error)) {
        return false;
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_symlink(ec) && ProcessGone(PidOfLinkName(entry.path().filename().string()))) {
            fs::remove(entry.path(), ec);
        }
    }
    const std::string base = SafeName(modelName) + "-" + std::to_string(getpid());
    for (int n = 1; n < 1000; ++n) {
        const fs::path candidate = dir / (n == 1 ? base : base + "-" + std::to_string(n));
        if (symlink(target.c_str(), candidate.c_str()) == 0) {
            path_ = candidate;
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    if (error) {
        *error = "cannot create the port link in " + dir.string();
    }
    return false;
}

void PortLink::Remove() {
    if (!path_.empty()) {
        std::error_code ec;
        fs::remove(path_, ec);
        path_.clear();
    }
}

}  // namespace zoptra

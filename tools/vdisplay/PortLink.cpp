#include "tools/vdisplay/PortLink.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zoptra {

namespace fs = std::filesystem;

namespace {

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

PortLink::~PortLink() {
    Remove();
}

bool PortLink::Create(const std::string& modelName, const std::string& target, std::string* error) {
    Remove();
    const fs::path dir = VirtualPortDirectory();
    if (!PrivateDirectory(dir, error)) {
        return false;
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_symlink(ec)) {
            RemoveDeadVirtualPort(entry.path().string());
        }
    }
    const std::string base = SafeName(modelName) + "-" + std::to_string(getpid());
    for (int n = 1; n < 1000; ++n) {
        const fs::path candidate = dir / (n == 1 ? base : base + "-" + std::to_string(n));
        std::error_code exists;
        if (fs::is_symlink(candidate, exists)) {
            continue;
        }
        // The lock first: a lister that finds the link finds it held.
        if (!claim_.Claim(candidate.string(), {modelName, target}, error)) {
            return false;
        }
        if (symlink(target.c_str(), candidate.c_str()) == 0) {
            path_ = candidate;
            return true;
        }
        const int failure = errno;
        claim_.Release();
        if (failure != EEXIST) {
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
    claim_.Release();
}

}  // namespace zoptra

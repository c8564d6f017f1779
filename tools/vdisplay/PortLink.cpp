#include "tools/vdisplay/PortLink.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/PrivateFolder.h"
#include "core/Utf.h"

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

}  // namespace

PortLink::~PortLink() {
    Remove();
}

bool PortLink::Create(const std::string& modelName, const std::string& target, std::string* error) {
    Remove();
    const fs::path dir = VirtualPortDirectory();
    // Both folders are checked before a link goes in: under /tmp another user may have made
    // them. Once they are the user's alone, nobody else can change what is in them.
    const Result<PrivateFolder> runtime = PrivateFolder::Open(dir.parent_path());
    const Result<PrivateFolder> ports = runtime ? runtime->Open(dir.filename().string())
                                                : Result<PrivateFolder>::Fail(runtime.error());
    if (!ports) {
        if (error) {
            *error = Utf16ToUtf8(ports.error());
        }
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

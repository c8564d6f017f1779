#include "comm/SystemRoot.h"

#include <cstdlib>
#include <utility>

namespace zoptra {
namespace {

std::string& CurrentRoot() {
    static std::string root = [] {
#ifdef ZOPTRA_SYSTEM_ROOT_FROM_ENVIRONMENT
        const char* env = std::getenv("ZOPTRA_SYSTEM_ROOT");
#else
        // The shipped programs read the real /sys and /dev: a root chosen by whoever starts
        // them would choose the files they write (the latency timer), as root too.
        const char* env = nullptr;
#endif
        std::string r = env != nullptr ? env : "";
        while (r.size() > 1 && r.back() == '/')
            r.pop_back();
        return r == "/" ? std::string() : r;
    }();
    return root;
}

}  // namespace

const std::string& SystemRoot() {
    return CurrentRoot();
}

std::string Rooted(std::string_view absolutePath) {
    const std::string& root = CurrentRoot();
    if (root.empty() || absolutePath.empty() || absolutePath.front() != '/')
        return std::string(absolutePath);
    return root + std::string(absolutePath);
}

std::string Unrooted(std::string_view rootedPath) {
    const std::string& root = CurrentRoot();
    if (root.empty() || rootedPath.size() <= root.size() ||
        rootedPath.substr(0, root.size()) != root || rootedPath[root.size()] != '/')
        return std::string(rootedPath);
    return std::string(rootedPath.substr(root.size()));
}

ScopedSystemRoot::ScopedSystemRoot(std::string root)
    : previous_(std::exchange(CurrentRoot(), std::move(root))) {}

ScopedSystemRoot::~ScopedSystemRoot() {
    CurrentRoot() = std::move(previous_);
}

}  // namespace zoptra

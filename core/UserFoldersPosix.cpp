#include <cstdlib>

#include "core/Accounts.h"
#include "core/UserFolders.h"

namespace zoptra {
namespace {

std::filesystem::path XdgFolder(const char* variable, const std::filesystem::path& underHome) {
    std::filesystem::path folder = EnvironmentPath(variable);
    if (folder.empty() || !folder.is_absolute())
        folder = std::filesystem::path(HomeFolder()) / underHome;
    return folder / "zoptra";
}

}  // namespace

std::filesystem::path EnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path ConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path StateFolder() {
    return XdgFolder("XDG_STATE_HOME", std::filesystem::path(".local") / "state");
}

}  // namespace zoptra

#include <windows.h>
// windows.h first: the shell's header needs its types.
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <string>

#include "core/UserFolders.h"

namespace zoptra {
namespace {

std::filesystem::path KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::filesystem::path folder;
    if (::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK)
        folder = path;
    ::CoTaskMemFree(path);
    return folder;
}

// The variable the user's session sets (which a service account or a test may point
// elsewhere), else the shell's known folder.
std::filesystem::path ZoptraFolder(const char* variable, REFKNOWNFOLDERID id) {
    std::filesystem::path folder = EnvironmentPath(variable);
    if (folder.empty() || !folder.is_absolute())
        folder = KnownFolder(id);
    return folder / L"Zoptra";
}

}  // namespace

std::filesystem::path EnvironmentPath(const char* name) {
    const std::wstring wide(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = ::_wgetenv(wide.c_str());
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path ConfigFolder() {
    return ZoptraFolder("APPDATA", FOLDERID_RoamingAppData);
}

std::filesystem::path StateFolder() {
    return ZoptraFolder("LOCALAPPDATA", FOLDERID_LocalAppData);
}

}  // namespace zoptra

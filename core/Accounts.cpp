#include "core/Accounts.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace zoptra {
namespace {

// Room for the strings of one account entry; the system's own suggestion when it has one.
std::vector<char> EntryBuffer(int which) {
    const long suggested = ::sysconf(which);
    return std::vector<char>(suggested > 0 ? static_cast<std::size_t>(suggested)
                                           : std::size_t{16} * 1024);
}

}  // namespace

std::optional<Account> AccountOf(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer = EntryBuffer(_SC_GETPW_R_SIZE_MAX);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    return Account{found->pw_name ? found->pw_name : "", found->pw_gid,
                   found->pw_dir ? found->pw_dir : ""};
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    const std::optional<Account> account = AccountOf(::getuid());
    return account ? account->home : std::string();
}

std::string UserName(uid_t uid) {
    const std::optional<Account> account = AccountOf(uid);
    return account ? account->name : std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer = EntryBuffer(_SC_GETGR_R_SIZE_MAX);
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->gr_name != nullptr) {
        return found->gr_name;
    }
    return std::to_string(gid);
}

}  // namespace zoptra

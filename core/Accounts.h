#pragma once
// The system's user and group accounts, read with the reentrant calls (getpwuid and getgrgid
// share one static buffer between threads).

#include <sys/types.h>

#include <optional>
#include <string>

namespace zoptra {

struct Account {
    std::string name;
    gid_t group = 0;  // the primary group
    std::string home;
};

// The user account of uid, or nothing when the system has none.
std::optional<Account> AccountOf(uid_t uid);

// $HOME, else the home folder of the account the process runs as; "" when neither is known.
std::string HomeFolder();

// The name of a user or group account, or its number when the system has no such account.
std::string UserName(uid_t uid);
std::string GroupName(gid_t gid);

}  // namespace zoptra

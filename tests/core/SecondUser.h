#pragma once
// The second local user that the security tests act as: "zoptra-attacker", a system account
// that is created on first use when the tests run as root (as CI does). Without root there is
// no second user to become, and such tests skip with a message.

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <optional>

extern char** environ;

namespace zoptra::testing_support {

struct SecondUser {
    uid_t uid = 0;
    gid_t gid = 0;
};

inline constexpr const char* kSecondUserName = "zoptra-attacker";

inline std::optional<SecondUser> LookUpSecondUser() {
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 4096> buffer{};
    if (::getpwnam_r(kSecondUserName, &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr)
        return std::nullopt;
    return SecondUser{entry.pw_uid, entry.pw_gid};
}

// The account, created when missing; nothing without root. Tests running at the same time may
// both try to create it: whoever loses finds it made by the other.
inline std::optional<SecondUser> TheSecondUser() {
    if (::geteuid() != 0)
        return std::nullopt;
    if (auto user = LookUpSecondUser())
        return user;
    const char* argv[] = {"useradd", "--system",          "--no-create-home",
                          "--shell", "/usr/sbin/nologin", kSecondUserName,
                          nullptr};
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, "useradd", &quiet, nullptr, const_cast<char* const*>(argv), environ) ==
        0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::posix_spawn_file_actions_destroy(&quiet);
    return LookUpSecondUser();
}

// Runs act() in a forked child as the second user and gives its exit status (act's result, 125
// when the child could not become that user, 128 + the signal when it was killed). act must
// only make system calls: another thread of the test may hold a lock of the allocator at the
// fork, and a child that allocated would wait for it for ever.
template <class Act>
int RunAsSecondUser(const SecondUser& user, Act act) {
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {user.gid};
        if (::setgroups(1, groups) != 0 || ::setresgid(user.gid, user.gid, user.gid) != 0 ||
            ::setresuid(user.uid, user.uid, user.uid) != 0)
            ::_exit(125);
        ::_exit(act());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace zoptra::testing_support

// In a test body: the second user as `user`, or the test skips.
#define ZOPTRA_SECOND_USER_OR_SKIP(user)                                   \
    const auto user##Found = ::zoptra::testing_support::TheSecondUser();   \
    if (!user##Found)                                                      \
        GTEST_SKIP() << "needs root to act as a second local user ("       \
                     << ::zoptra::testing_support::kSecondUserName << ")"; \
    const ::zoptra::testing_support::SecondUser user = *user##Found

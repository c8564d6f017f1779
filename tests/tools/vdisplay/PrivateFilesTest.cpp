// The files and folders a virtual display makes for itself (its key file, the folder of its
// port link) against another local user: private from their creation on, and never written
// into a folder that somebody else made. No display runs here, so the forked children may
// allocate (a child of a process with threads may not).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <string>

#include "tests/core/ScopedEnvironment.h"
#include "tests/core/SecondUser.h"
#include "tests/core/TempDir.h"
#include "tools/vdisplay/PortLink.h"
#include "tools/vdisplay/VirtualDisplay.h"

namespace zoptra {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::RunAsSecondUser;
using testing_support::TempDir;

mode_t RightsOf(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 07777;
}

int ExitStatusOf(pid_t child) {
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// From here on every change of rights fails with EPERM: what a file or a folder has then, it
// had from its creation on.
bool ForbidChangesOfRights() {
    sock_filter rules[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_chmod, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fchmod, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fchmodat, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof rules / sizeof rules[0]), rules};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

class DisplayFiles : public ScopedEnvironment {
  protected:
    void SetUp() override {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
        fs::create_directory(runtime);
        ASSERT_EQ(::chmod(runtime.c_str(), 0700), 0);
        Set("XDG_RUNTIME_DIR", runtime.c_str());
    }
    TempDir dir{"zoptra-display-files"};
    fs::path runtime = dir.path() / "run";
};

// The key file is 0600 while its bytes go in: a writer killed in the middle leaves its
// temporary file, and that file is no more readable than the key file.
TEST_F(DisplayFiles, AKeyFileIsPrivateWhileItIsWritten) {
    const fs::path file = dir.path() / "keys.conf";
    const DisplayKeys keys = GenerateDisplayKeys();
    ::umask(022);
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 20;  // inside the first key
        ::setrlimit(RLIMIT_FSIZE, &limit);
        (void)WriteDisplayKeyFile(file, keys);
        ::_exit(0);
    }
    ASSERT_EQ(ExitStatusOf(child), 128 + SIGXFSZ);
    int temporaries = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename().string().rfind(".keys.conf.", 0) != 0)
            continue;
        ++temporaries;
        EXPECT_EQ(RightsOf(entry.path()), 0600u) << entry.path();
    }
    EXPECT_EQ(temporaries, 1);
}

// With every change of rights refused, the folders of the port links are 0700 and the key file
// 0600 all the same: they were made so.
TEST_F(DisplayFiles, FoldersAndKeysHaveTheirRightsFromTheirCreation) {
    ::umask(022);
    const pid_t child = ::fork();
    if (child == 0) {
        if (!ForbidChangesOfRights())
            ::_exit(2);
        fs::path keyFile;
        if (!WriteFreshDisplayKeyFile(GenerateDisplayKeys(), keyFile))
            ::_exit(3);
        PortLink link;
        ::_exit(link.Create("TQ410-MK", "/dev/null", nullptr) ? 0 : 4);
    }
    ASSERT_EQ(ExitStatusOf(child), 0);
    EXPECT_EQ(RightsOf(runtime / "zoptra"), 0700u);
    EXPECT_EQ(RightsOf(runtime / "zoptra" / "ports"), 0700u);
    const fs::path keyFile =
        runtime / "zoptra" / ("vdisplay-keys-" + std::to_string(child) + ".conf");
    EXPECT_EQ(RightsOf(keyFile), 0600u);
}

// Without a runtime folder (as under sudo) the folder is made under $TMPDIR, which everybody
// may write to. A folder that another user made there first, or a link he put in its place,
// is refused before anything is written: his link at the key file's name is not followed.
TEST_F(DisplayFiles, AFolderAnotherUserMadeIsRefusedBeforeAnythingIsWritten) {
    ZOPTRA_SECOND_USER_OR_SKIP(other);
    struct Case {
        const char* name;
        bool folderIsALink;
    };
    for (const Case c :
         {Case{"his folder, open to all", false}, Case{"a link to his folder", true}}) {
        SCOPED_TRACE(c.name);
        TempDir shared("zoptra-shared-tmp");
        ASSERT_EQ(::chmod(shared.path().c_str(), 01777), 0);
        const fs::path victim = dir.Write("precious", "the root user's own file\n");
        ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
        Set("XDG_RUNTIME_DIR", nullptr);
        Set("TMPDIR", shared.path().c_str());
        ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);  // the link may point in; he sees nothing

        const fs::path base = fs::path(VirtualPortDirectory()).parent_path();
        const std::string folder = base.string();
        const std::string his = (shared.path() / "his").string();
        const std::string keyLink =
            (base / ("vdisplay-keys-" + std::to_string(::getpid()) + ".conf")).string();
        const std::string victimPath = victim.string();
        const bool asLink = c.folderIsALink;
        ASSERT_EQ(
            RunAsSecondUser(other,
                            [&] {
                                if (asLink) {
                                    if (::mkdir(his.c_str(), 0777) != 0 ||
                                        ::chmod(his.c_str(), 0777) != 0 ||
                                        ::symlink(his.c_str(), folder.c_str()) != 0)
                                        return 1;
                                } else if (::mkdir(folder.c_str(), 0777) != 0 ||
                                           ::chmod(folder.c_str(), 0777) != 0) {
                                    return 1;
                                }
                                return ::symlink(victimPath.c_str(), keyLink.c_str()) == 0 ? 0 : 2;
                            }),
            0);

        fs::path written;
        std::string error;
        EXPECT_FALSE(WriteFreshDisplayKeyFile(GenerateDisplayKeys(), written, &error));
        EXPECT_NE(error.find("is not a private folder of this user"), std::string::npos) << error;
        PortLink link;
        EXPECT_FALSE(link.Create("TQ410-MK", "/dev/null", &error));
        EXPECT_NE(error.find("is not a private folder of this user"), std::string::npos) << error;
        EXPECT_EQ(ReadAll(victim), "the root user's own file\n");
        EXPECT_EQ(RightsOf(victim), 0600u);
        ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
        Set("TMPDIR", nullptr);  // the shared folder goes with this case
    }
}

}  // namespace
}  // namespace zoptra

// A tool killed while it holds the virtual display's port (SIGKILL: nothing of its own runs
// at the end) leaves the pty's exclusive flag set; the display clears it, so a user who is not
// root opens the port again at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "comm/Comm.h"
#include "core/Utf.h"
#include "tools/vdisplay/VirtualDisplay.h"

namespace zoptra {
namespace {

using namespace std::chrono_literals;

constexpr uid_t kNobody = 65534;

int ExitStatusOf(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The children do only system calls: the display's thread may hold a lock of the allocator
// when the test forks, and a child that allocated would wait for it for ever.
TEST(PortHygiene, AToolKilledOnThePortDoesNotLockOthersOut) {
    VirtualDisplayOptions options;
    options.modelName = "TQ410-MK";
    options.baud = 9600;
    options.registerPort = false;
    VirtualDisplay display(options);
    std::string error;
    ASSERT_TRUE(display.Start(&error)) << error;
    const std::string port = display.PortPath();
    const char* path = port.c_str();

    // The tool's open (lock, then exclusive flag, as CommOpen does), killed holding it.
    const pid_t tool = ::fork();
    if (tool == 0) {
        const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0)
            ::_exit(1);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    ASSERT_EQ(ExitStatusOf(tool), 128 + SIGKILL);

    // The next user is not root (root passes the exclusive flag): nobody, given the pty.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path, kNobody, static_cast<gid_t>(-1)), 0);
    }
    const pid_t next = ::fork();
    if (next == 0) {
        if (::geteuid() == 0 && ::setuid(kNobody) != 0)
            ::_exit(2);
        // The display looks at the flag every few milliseconds; a second is far beyond that.
        for (int tries = 0; tries < 200; ++tries) {
            const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK);
            if (fd >= 0)
                ::_exit(0);
            if (errno != EBUSY)
                ::_exit(3);
            const timespec pause{0, 5'000'000};
            ::nanosleep(&pause, nullptr);
        }
        ::_exit(4);
    }
    EXPECT_EQ(ExitStatusOf(next), 0);

    // And the tool itself opens it again at once.
    CommHandle handle = nullptr;
    EXPECT_EQ(CommOpen(handle, Utf8ToUtf16(port), 9600), kCommOpened);
    CommCloseHandle(handle);
}

}  // namespace
}  // namespace zoptra

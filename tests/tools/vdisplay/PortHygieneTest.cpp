// A tool killed while it holds the virtual display's port (SIGKILL: nothing of its own runs
// at the end) leaves the pty's exclusive flag set; the display clears it, so a user who is not
// root opens the port again at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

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

TEST(PortHygiene, AToolKilledOnThePortDoesNotLockOthersOut) {
    VirtualDisplayOptions options;
    options.modelName = "TQ410-MK";
    options.baud = 9600;
    options.registerPort = false;
    VirtualDisplay display(options);
    std::string error;
    ASSERT_TRUE(display.Start(&error)) << error;
    const std::u16string port = Utf8ToUtf16(display.PortPath());

    // The tool: opens the port (lock and exclusive flag) and is killed holding it.
    const pid_t tool = ::fork();
    if (tool == 0) {
        CommHandle handle = nullptr;
        if (CommOpen(handle, port, 9600) == kCommOpened)
            ::raise(SIGKILL);
        ::_exit(1);
    }
    ASSERT_EQ(ExitStatusOf(tool), 128 + SIGKILL);

    // The next user is not root (root passes the exclusive flag): nobody, given the pty.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(display.PortPath().c_str(), kNobody, static_cast<gid_t>(-1)), 0);
    }
    const pid_t next = ::fork();
    if (next == 0) {
        if (::geteuid() == 0 && ::setuid(kNobody) != 0)
            ::_exit(2);
        // The display looks at the flag every few milliseconds; a second is far beyond that.
        const auto giveUp = std::chrono::steady_clock::now() + 1s;
        for (;;) {
            CommHandle handle = nullptr;
            if (CommOpen(handle, port, 9600) == kCommOpened) {
                CommCloseHandle(handle);
                ::_exit(0);
            }
            if (CommLastOpenFailure() != PortOpenFailure::Busy ||
                std::chrono::steady_clock::now() > giveUp)
                ::_exit(3);
            std::this_thread::sleep_for(5ms);
        }
    }
    EXPECT_EQ(ExitStatusOf(next), 0);
}

}  // namespace
}  // namespace zoptra

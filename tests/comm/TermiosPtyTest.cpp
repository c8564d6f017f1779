// The termios port against real pseudo-terminals: what only a real terminal has (locks, termios,
// the line given back at close). The rules every port keeps are in SerialPortContractTest.cpp.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "comm/Comm.h"
#include "comm/TtySpeeds.h"

namespace zoptra {
namespace {

using namespace std::chrono_literals;

class PtyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        slavePath = ::ptsname(master);
    }
    void TearDown() override {
        CommCloseHandle(first);
        CommCloseHandle(second);
        if (master >= 0)
            ::close(master);
    }

    std::u16string SlaveName() const { return std::filesystem::path(slavePath).u16string(); }

    // What the port sent, as the master sees it (waits for the bytes, gives up after 5 s).
    std::string ReadFromMaster(std::size_t count) {
        std::string got;
        const auto giveUp = std::chrono::steady_clock::now() + 5s;
        while (got.size() < count && std::chrono::steady_clock::now() < giveUp) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char buf[256];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0)
                got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

    int master = -1;
    std::string slavePath;
    CommHandle first = nullptr;
    CommHandle second = nullptr;
    std::u16string err;
};

TEST_F(PtyTest, SecondHandleIsRefusedByTheLockEvenForRoot) {
    ASSERT_EQ(CommOpen(first, SlaveName(), 9600), 1);
    EXPECT_EQ(CommOpen(second, SlaveName(), 9600), 2);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(CommLastOpenFailure(), PortOpenFailure::Busy);

    // Another program that locks as well cannot take the port either. (It may not even get
    // as far as the lock: TIOCEXCL stops its open unless it runs as root.)
    const int outsider = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (outsider >= 0) {
        EXPECT_NE(::flock(outsider, LOCK_EX | LOCK_NB), 0);
        ::close(outsider);
    } else {
        EXPECT_EQ(errno, EBUSY);
    }

    CommCloseHandle(first);
    EXPECT_EQ(CommOpen(second, SlaveName(), 9600), 1);
}

TEST_F(PtyTest, PathsThatAreNoTerminalAreRefusedWithCode2) {
    EXPECT_EQ(CommOpen(first, u"/dev/null", 9600), 2);
    EXPECT_EQ(CommLastOpenFailure(), PortOpenFailure::NotATerminal);

    const std::filesystem::path plain =
        std::filesystem::temp_directory_path() / ("zoptra-not-a-tty-" + std::to_string(::getpid()));
    std::ofstream(plain) << "x";
    EXPECT_EQ(CommOpen(first, plain.u16string(), 9600), 2);
    EXPECT_EQ(CommLastOpenFailure(), PortOpenFailure::NotATerminal);
    std::filesystem::remove(plain);

    EXPECT_EQ(CommOpen(first, u"/dev/zoptra-no-such-port", 9600), 2);
    EXPECT_EQ(CommLastOpenFailure(), PortOpenFailure::NotFound);
    EXPECT_EQ(first, nullptr);
}

TEST_F(PtyTest, OpensRaw8N1AtTheSpeedAndChangesIt) {
    ASSERT_EQ(CommOpen(first, SlaveName(), 19200), 1);
    termios tio{};
    ASSERT_EQ(::tcgetattr(master, &tio), 0);  // a pty pair shares one termios
    EXPECT_EQ(::cfgetospeed(&tio), B19200);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);

    CommSetBaudRate(first, 115200);
    ASSERT_EQ(::tcgetattr(master, &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), B115200);
}

// A terminal is given back as it was found: a tool that leaves it raw, without echo and at
// another speed breaks the shell or the program that uses it next.
TEST_F(PtyTest, ClosingGivesTheLineBackAsItWasFound) {
    const int keeper = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY);  // the line's other user
    ASSERT_GE(keeper, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(keeper, &before), 0);
    before.c_lflag |= ECHO | ICANON;
    ::cfsetispeed(&before, B9600);
    ::cfsetospeed(&before, B9600);
    ASSERT_EQ(::tcsetattr(keeper, TCSANOW, &before), 0);
    ASSERT_EQ(::tcgetattr(keeper, &before), 0);

    ASSERT_EQ(CommOpen(first, SlaveName(), 115200), 1);
    CommSetBaudRate(first, 38400);
    EXPECT_TRUE(CommWrite(first, "abc", err));
    EXPECT_EQ(ReadFromMaster(3), "abc");
    int exclusive = 0;
    ASSERT_EQ(::ioctl(keeper, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    CommCloseHandle(first);

    termios after{};
    ASSERT_EQ(::tcgetattr(keeper, &after), 0);
    EXPECT_EQ(::cfgetospeed(&after), B9600);
    EXPECT_EQ(::cfgetispeed(&after), ::cfgetispeed(&before));
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc), 0);
    ASSERT_EQ(::ioctl(keeper, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
    ::close(keeper);
}

// A line another program set to a speed given as a number (termios2) gets that speed back too
// (tcsetattr alone would leave the output at the speed the port worked at), and one whose
// number was then overwritten by a speed code gets its flags back exactly as they were.
TEST_F(PtyTest, ClosingGivesBackSpeedsSetAsNumbers) {
    struct Case {
        const char* name;
        bool codeOverNumbers;
    };
    for (const Case c : {Case{"numbers", false}, Case{"a code over numbers", true}}) {
        SCOPED_TRACE(c.name);
        const int keeper = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(keeper, 0);
        ASSERT_TRUE(WriteTtySpeeds(keeper, NumberedSpeeds(19200, 19200)));
        if (c.codeOverNumbers) {
            termios tio{};
            ASSERT_EQ(::tcgetattr(keeper, &tio), 0);
            ::cfsetispeed(&tio, B9600);
            ::cfsetospeed(&tio, B9600);
            ASSERT_EQ(::tcsetattr(keeper, TCSANOW, &tio), 0);
        }
        termios before{};
        ASSERT_EQ(::tcgetattr(keeper, &before), 0);
        const TtySpeeds found = ReadTtySpeeds(keeper);
        ASSERT_TRUE(found.numbered);

        ASSERT_EQ(CommOpen(first, SlaveName(), 115200), 1);
        EXPECT_EQ(ReadTtySpeeds(keeper).output, 115200u);
        EXPECT_TRUE(CommWrite(first, "abc", err));
        EXPECT_EQ(ReadFromMaster(3), "abc");
        CommCloseHandle(first);

        const TtySpeeds after = ReadTtySpeeds(keeper);
        EXPECT_EQ(after.codes, found.codes);
        EXPECT_EQ(after.input, found.input);
        EXPECT_EQ(after.output, found.output);
        termios now{};
        ASSERT_EQ(::tcgetattr(keeper, &now), 0);
        EXPECT_EQ(now.c_cflag, before.c_cflag);
        ::close(keeper);
    }
}

}  // namespace
}  // namespace zoptra

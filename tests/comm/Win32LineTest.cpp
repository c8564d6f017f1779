// The Win32 port on a real line: a COM port with a virtual display behind it (wine's COM1
// mapped onto the display's pty by tests/comm/win32-line-test.sh). Where wine does what Windows
// does not, the case says so and checks what wine can show.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "comm/Comm.h"
#include "core/Utf.h"
#include "tests/core/UnderWine.h"

namespace zoptra {
namespace {

using namespace std::chrono_literals;

using testing_support::UnderWine;

const std::string kIdentify = "\x02\x07\x16\x01";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Reads until a reply ends with its zero byte, at most `limit` of real time.
std::string ReplyWithin(CommHandle port, std::chrono::milliseconds limit) {
    std::string reply;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end && (reply.empty() || reply.back() != '\0')) {
        if (CommWaitReceive(port, 20ms) == PortWaitResult::HungUp)
            break;
        std::string more;
        std::u16string error;
        if (CommRead(port, more, error))
            reply += more;
    }
    return reply;
}

class Win32Line : public ::testing::Test {
  protected:
    void SetUp() override {
        portName_ = Utf8ToUtf16(Environment("ZOPTRA_TEST_COM_PORT"));
        model_ = Environment("ZOPTRA_TEST_DISPLAY_MODEL");
        baud_ = std::atoi(Environment("ZOPTRA_TEST_DISPLAY_BAUD").c_str());
        ASSERT_FALSE(portName_.empty()) << "ZOPTRA_TEST_COM_PORT names the port under test";
        ASSERT_GT(baud_, 0);
    }
    void TearDown() override { CommCloseHandle(port_); }

    std::u16string portName_;
    std::string model_;
    std::int32_t baud_ = 0;
    CommHandle port_ = nullptr;
};

TEST_F(Win32Line, TheDisplayAnswersAtItsSpeedOnly) {
    // The display ignores bytes at another speed: its answer shows the speed set on the line.
    const std::int32_t wrong = baud_ == 9600 ? 38400 : 9600;
    ASSERT_EQ(CommOpen(port_, portName_, wrong), kCommOpened);
    std::u16string error;
    ASSERT_TRUE(CommWrite(port_, kIdentify, error));
    EXPECT_EQ(error, u"OK");
    EXPECT_EQ(ReplyWithin(port_, 300ms), "");

    CommSetBaudRate(port_, baud_);
    ASSERT_TRUE(CommWrite(port_, kIdentify, error));
    EXPECT_EQ(ReplyWithin(port_, 3000ms), model_ + std::string(1, '\0'));
}

TEST_F(Win32Line, AReadWithNothingWaitingReturnsAtOnceWithNothing) {
    ASSERT_EQ(CommOpen(port_, portName_, baud_), kCommOpened);
    std::string data = "stale";
    std::u16string error;
    EXPECT_FALSE(CommRead(port_, data, error));
    EXPECT_EQ(data, "");
    EXPECT_EQ(error, u"Failed to read data");
    EXPECT_EQ(CommWaitReceive(port_, 50ms), PortWaitResult::TimedOut);
}

TEST_F(Win32Line, AnEmptyWriteSendsNothing) {
    ASSERT_EQ(CommOpen(port_, portName_, baud_), kCommOpened);
    std::u16string error;
    EXPECT_TRUE(CommWrite(port_, "", error));
    EXPECT_EQ(error, u"OK");
    ASSERT_TRUE(CommWrite(port_, kIdentify, error));
    // One answer: the empty write added nothing the display took for a command.
    EXPECT_EQ(ReplyWithin(port_, 3000ms), model_ + std::string(1, '\0'));
    EXPECT_EQ(ReplyWithin(port_, 200ms), "");
}

TEST_F(Win32Line, ASecondOpenOfTheHeldPortIsRefused) {
    ASSERT_EQ(CommOpen(port_, portName_, baud_), kCommOpened);
    CommHandle second = nullptr;
    const std::uint8_t code = CommOpen(second, portName_, baud_);
    if (code == kCommOpened && UnderWine()) {
        CommCloseHandle(second);
        GTEST_SKIP() << "wine opens a COM port a second time although it was opened without "
                        "sharing; Windows refuses that open with ERROR_ACCESS_DENIED";
    }
    EXPECT_EQ(code, kCommOpenFailed);
    EXPECT_EQ(CommLastOpenFailure(), PortOpenFailure::Busy);
    EXPECT_EQ(second, nullptr);
}

TEST_F(Win32Line, APortThatDoesNotExistIsNotFound) {
    CommHandle port = nullptr;
    EXPECT_EQ(CommOpen(port, u"COM199", baud_), kCommOpenFailed);
    EXPECT_EQ(CommLastOpenFailure(), PortOpenFailure::NotFound);
    EXPECT_EQ(port, nullptr);
}

// Last: the display is taken away (the script kills it when the file named by
// ZOPTRA_TEST_HANGUP_FILE appears), as a pulled adapter takes the line away.
TEST_F(Win32Line, ZzAVanishedDisplayIsADisconnectedPort) {
    const std::string signal = Environment("ZOPTRA_TEST_HANGUP_FILE");
    ASSERT_FALSE(signal.empty());
    ASSERT_EQ(CommOpen(port_, portName_, baud_), kCommOpened);
    std::u16string error;
    ASSERT_TRUE(CommWrite(port_, kIdentify, error));
    ASSERT_EQ(ReplyWithin(port_, 3000ms), model_ + std::string(1, '\0'));
    std::ofstream(signal) << "hang up\n";

    bool written = true;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (written && std::chrono::steady_clock::now() < end) {
        written = CommWrite(port_, kIdentify, error);
        ReplyWithin(port_, 50ms);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, u"Serial port disconnected !");
    EXPECT_TRUE(CommIsHungUp(port_));
    EXPECT_EQ(CommWaitReceive(port_, 1s), PortWaitResult::HungUp);
    std::string data;
    EXPECT_FALSE(CommRead(port_, data, error));
}

}  // namespace
}  // namespace zoptra

// The clock of the command-line tests: a pause passes in a fraction of its real time, yet a
// display it follows has answered before the pause ends, however late its thread gets to it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "tests/app/cli/CliTestSupport.h"

namespace zoptra::cli::testing {
namespace {

using namespace std::chrono_literals;

// The display's end answers identify (02 07 16 01) with its model name and a 00 byte.
const std::string kIdentify("\x02\x07\x16\x01", 4);

class QuickClockPause : public ::testing::Test {
  protected:
    void Open(int lateMs) {
        DisplayFaults faults;
        faults.lateMs = lateMs;
        display_ = StartDisplay("TQ410-MK", 19200, faults);
        ASSERT_NE(display_, nullptr);
        fd_ = ::open(display_->PortPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd_, 0);
    }
    void TearDown() override {
        if (fd_ >= 0)
            ::close(fd_);
    }
    std::string ReadWaiting() const {
        char buffer[256];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }

    std::unique_ptr<VirtualDisplay> display_;
    int fd_ = -1;
};

// An answer 60 ms late: the 40 ms of real time that a pause of 2 s takes alone would end before
// it (the tool's one read after its pause would find nothing); following the display, the
// pause lasts until the answer is out, and the clock still moves on by the whole pause.
TEST_F(QuickClockPause, EndsOnlyOnceTheFollowedDisplayHasAnswered) {
    Open(60);
    QuickClock clock;
    clock.Follow(*display_);
    ASSERT_EQ(::write(fd_, kIdentify.data(), kIdentify.size()),
              static_cast<ssize_t>(kIdentify.size()));
    const auto before = clock.Now();
    clock.SleepFor(2s);
    EXPECT_GE(clock.Now() - before, 2s);
    EXPECT_EQ(ReadWaiting(), std::string("TQ410-MK\0", 9));
}

// A display that answers seconds late does not hold a short pause past its own length: the
// pause ends with the answer still on its way.
TEST_F(QuickClockPause, NeverOutlastsThePauseAskedFor) {
    Open(5000);
    QuickClock clock;
    clock.Follow(*display_);
    ASSERT_EQ(::write(fd_, kIdentify.data(), kIdentify.size()),
              static_cast<ssize_t>(kIdentify.size()));
    const auto before = clock.Now();
    clock.SleepFor(100ms);
    EXPECT_GE(clock.Now() - before, 100ms);
    EXPECT_EQ(ReadWaiting(), "");
}

}  // namespace
}  // namespace zoptra::cli::testing

// The rules every SerialPort keeps, checked against the scripted line the other tests use and
// against the termios port on a real pseudo-terminal: a fake that drifts from the kernel's
// behaviour would let the tests above it pass for a tool that fails on a real line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "Bytes.h"
#include "comm/Comm.h"
#include "comm/testing/FakeSerialLine.h"
#include "core/Clock.h"

namespace zoptra {
namespace {

using namespace std::chrono_literals;
using test::Hex;

// The far end of the line under test: what the display does, and what it saw.
class LineEnd {
  public:
    virtual ~LineEnd() = default;
    virtual std::u16string PortName() const = 0;
    virtual void Feed(const std::string& bytes) = 0;
    // What the port sent, `count` bytes expected.
    virtual std::string Sent(std::size_t count) = 0;
    virtual void HangUp() = 0;
    // Lets bytes fed reach the port's input queue.
    virtual void LetBytesArrive() = 0;
    virtual bool TookNoTime() const = 0;
    // True when a read takes all that waits, up to its limit.
    virtual bool WholeReads() const = 0;
};

// The scripted line, on a clock that only moves when a wait moves it.
class FakeLineBackend final : public LineEnd {
  public:
    std::u16string PortName() const override { return u"/dev/ttyUSB0"; }
    void Feed(const std::string& bytes) override { line_.FeedReceived(bytes); }
    std::string Sent(std::size_t) override { return line_.Written(); }
    void HangUp() override { line_.HangUp(); }
    // Nothing moves bytes on behind a scripted line: what was fed is there at once.
    void LetBytesArrive() override {}
    bool TookNoTime() const override { return clock_.Now() == begin_; }
    bool WholeReads() const override { return true; }

  private:
    ManualClock clock_;
    ScopedClock useClock_{clock_};
    Clock::time_point begin_ = clock_.Now();
    ScopedFakePorts ports_;
    FakeSerialLine& line_ = ports_.Add("/dev/ttyUSB0");
};

// The termios port on the far end of a pseudo-terminal whose master plays the display.
class PtyBackend final : public LineEnd {
  public:
    PtyBackend() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            slave_ = ::ptsname(master_);
    }
    ~PtyBackend() override { CloseMaster(); }
    PtyBackend(const PtyBackend&) = delete;
    PtyBackend& operator=(const PtyBackend&) = delete;

    std::u16string PortName() const override { return std::filesystem::path(slave_).u16string(); }

    void Feed(const std::string& bytes) override {
        writer_ = std::thread([this, bytes] {
            std::size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
                if (n <= 0)
                    return;
                done += static_cast<std::size_t>(n);
            }
        });
    }

    // What the port sent, as the master sees it (gives up after 5 s: a bound against a hang).
    std::string Sent(std::size_t count) override {
        std::string got;
        const auto giveUp = std::chrono::steady_clock::now() + 5s;
        while (got.size() < count && std::chrono::steady_clock::now() < giveUp) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char buf[256];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0)
                got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

    void HangUp() override { CloseMaster(); }

    // The kernel moves written bytes to the other end a moment later, in pieces; a short pause
    // lets the line discipline take in what it can before the port reads.
    void LetBytesArrive() override { std::this_thread::sleep_for(20ms); }

    // The real clock runs: "at once" means far less than the waits of 10 s the tests ask for.
    bool TookNoTime() const override { return std::chrono::steady_clock::now() - begin_ < 2s; }
    // The line discipline hands bytes on in pieces.
    bool WholeReads() const override { return false; }

  private:
    void CloseMaster() {
        if (writer_.joinable())
            writer_.join();
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

    int master_ = -1;
    std::string slave_;
    std::thread writer_;
    std::chrono::steady_clock::time_point begin_ = std::chrono::steady_clock::now();
};

enum class Backend { FakeSerialLine, Pty };

class SerialPortContract : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        if (GetParam() == Backend::Pty) {
            backend = std::make_unique<PtyBackend>();
        } else {
            backend = std::make_unique<FakeLineBackend>();
        }
        ASSERT_EQ(CommOpen(port, backend->PortName(), 9600), 1);
    }
    void TearDown() override {
        CommCloseHandle(port);
        backend.reset();
    }

    // Reads until `count` bytes have come or nothing more comes; the sizes of the reads too.
    std::string ReadAll(std::size_t count, std::size_t& largest) {
        std::string got;
        largest = 0;
        while (got.size() < count && CommWaitReceive(port, 1s) == PortWaitResult::Readable) {
            backend->LetBytesArrive();
            std::string piece;
            if (!CommRead(port, piece, err))
                break;
            largest = std::max(largest, piece.size());
            got += piece;
        }
        return got;
    }

    std::unique_ptr<LineEnd> backend;
    CommHandle port = nullptr;
    std::u16string err;
};

INSTANTIATE_TEST_SUITE_P(Backends, SerialPortContract,
                         ::testing::Values(Backend::FakeSerialLine, Backend::Pty),
                         [](const auto& p) {
                             return p.param == Backend::Pty ? "Pty" : "FakeSerialLine";
                         });

TEST_P(SerialPortContract, ReadWithNothingWaitingFailsAtOnceAndIsNoHangUp) {
    std::string data = "old";
    EXPECT_FALSE(CommRead(port, data, err));
    EXPECT_EQ(data, "");
    EXPECT_EQ(err, u"Failed to read data");
    EXPECT_FALSE(CommIsHungUp(port));
    EXPECT_TRUE(backend->TookNoTime());
    EXPECT_EQ(CommWaitReceive(port, 1ms), PortWaitResult::TimedOut);
}

TEST_P(SerialPortContract, ReadTakesAtMost4096AndTheRestComesWithLaterReads) {
    std::string sent(5000, '\0');
    for (std::size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<char>(i % 251);  // zero bytes included
    backend->Feed(sent);
    std::size_t largest = 0;
    EXPECT_EQ(ReadAll(sent.size(), largest), sent);
    EXPECT_LE(largest, 4096u);
    EXPECT_GT(largest, 1000u);  // a read takes all that waits, not a byte at a time
    if (backend->WholeReads()) {
        EXPECT_EQ(largest, 4096u);
    }
}

TEST_P(SerialPortContract, WritesEveryByteUnchanged) {
    const std::string bytes = Hex("02 07 16 01 0A 0D 00 FF 11 13");
    EXPECT_TRUE(CommWrite(port, bytes, err));
    EXPECT_EQ(err, u"OK");
    EXPECT_EQ(backend->Sent(bytes.size()), bytes);
}

TEST_P(SerialPortContract, ReceiveWaitEndsWhenAByteArrives) {
    backend->Feed("x");
    EXPECT_EQ(CommWaitReceive(port, 10s), PortWaitResult::Readable);
    EXPECT_TRUE(backend->TookNoTime());
    std::size_t largest = 0;
    EXPECT_EQ(ReadAll(1, largest), "x");
}

TEST_P(SerialPortContract, PurgeDropsWhatIsWaiting) {
    backend->Feed("junk");
    ASSERT_EQ(CommWaitReceive(port, 10s), PortWaitResult::Readable);
    backend->LetBytesArrive();
    CommPurgeInput(port);
    std::string data;
    EXPECT_FALSE(CommRead(port, data, err));
    EXPECT_EQ(data, "");
}

// A line that is gone stays gone: no read, write or wait pretends otherwise, and none waits.
TEST_P(SerialPortContract, HangUpFailsReadsWritesAndWaitsAtOnceAndForGood) {
    backend->Feed("lost");
    backend->HangUp();
    std::string data;
    EXPECT_FALSE(CommRead(port, data, err));  // noticed without a wait first
    EXPECT_EQ(err, u"Failed to read data");
    EXPECT_TRUE(CommIsHungUp(port));
    EXPECT_FALSE(CommWrite(port, "abc", err));
    EXPECT_EQ(err, u"Serial port disconnected !");
    EXPECT_EQ(CommWaitReceive(port, 10s), PortWaitResult::HungUp);
    EXPECT_EQ(CommWaitReceive(port, 10s), PortWaitResult::HungUp);
    EXPECT_TRUE(CommIsHungUp(port));
    EXPECT_TRUE(backend->TookNoTime());
}

// One handle at a time, and a port given back opens again at once: the next run (or the
// direct commands' second handle) must never find it held by a handle that is gone.
TEST_P(SerialPortContract, OneHandleAtATimeAndAClosedPortOpensAgain) {
    CommHandle second = nullptr;
    EXPECT_EQ(CommOpen(second, backend->PortName(), 9600), kCommOpenFailed);
    EXPECT_EQ(CommLastOpenFailure(), PortOpenFailure::Busy);
    EXPECT_EQ(second, nullptr);
    CommCloseHandle(port);
    ASSERT_EQ(CommOpen(second, backend->PortName(), 19200), kCommOpened);
    EXPECT_TRUE(CommWrite(second, "abc", err));
    EXPECT_EQ(backend->Sent(3), "abc");
    CommCloseHandle(second);
}

}  // namespace
}  // namespace zoptra

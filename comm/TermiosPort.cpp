// The termios port: a tty (or pty slave) opened exclusively, raw 8N1, never blocking.
#include "comm/TermiosPort.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>

#include "comm/PortOpener.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

using SteadyClock = std::chrono::steady_clock;

struct SpeedCode {
    std::int32_t baud;
    speed_t code;
};

constexpr std::array<SpeedCode, 18> kSpeeds = {{
    {50, B50},
    {75, B75},
    {110, B110},
    {134, B134},
    {150, B150},
    {200, B200},
    {300, B300},
    {600, B600},
    {1200, B1200},
    {1800, B1800},
    {2400, B2400},
    {4800, B4800},
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
    {230400, B230400},
}};

long long BaudOfSpeedCode(speed_t code) {
    const auto it = std::find_if(kSpeeds.begin(), kSpeeds.end(),
                                 [code](const SpeedCode& s) { return s.code == code; });
    return it == kSpeeds.end() ? 0 : it->baud;
}

bool SpeedCodeOf(std::int32_t baud, speed_t& code) {
    const auto it = std::find_if(kSpeeds.begin(), kSpeeds.end(),
                                 [baud](const SpeedCode& s) { return s.baud == baud; });
    if (it == kSpeeds.end())
        return false;
    code = it->code;
    return true;
}

// poll() takes whole milliseconds; round up so a wait never ends before its time.
int PollMilliseconds(std::chrono::nanoseconds d) {
    if (d <= std::chrono::nanoseconds::zero())
        return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
    return static_cast<int>(std::min<long long>(ms, 24LL * 3600 * 1000));
}

bool IsHangUpErrno(int e) {
    return e == EIO || e == ENXIO || e == ENODEV || e == EBADF;
}

// An adapter's own transmit buffer, which the driver's count leaves out (an FT232R holds 256).
constexpr int kAdapterBufferBytes = 256;
constexpr auto kDrainMargin = std::chrono::milliseconds(100);
// What a driver's output queue holds at most (a serial driver's transmit buffer is a page).
constexpr int kDriverQueueBytes = 4096;

// Only the control flags and the speeds change what goes out on the wire.
bool SameWire(const termios& a, const termios& b) {
    return a.c_cflag == b.c_cflag && ::cfgetospeed(&a) == ::cfgetospeed(&b) &&
           ::cfgetispeed(&a) == ::cfgetispeed(&b);
}

class TermiosPort final : public SerialPort {
  public:
    TermiosPort(std::unique_ptr<TtyDevice> tty, std::string path, const FoundLine& found)
        : tty_(std::move(tty)), path_(std::move(path)), found_(found) {}
    ~TermiosPort() override {
        if (!hungUp_) {
            SettleBefore(found_.tio);
            tty_->SetAttributes(found_.tio);
            if (found_.speeds.numbered)
                tty_->SetNumberedSpeeds(found_.speeds);
            if (found_.hasSerial)
                tty_->SetSerial(found_.serial);
        }
        tty_->Release();
    }
    TermiosPort(const TermiosPort&) = delete;
    TermiosPort& operator=(const TermiosPort&) = delete;

    const std::string& Path() const override { return path_; }

    bool SetBaudRate(std::int32_t baudRate) override {
        termios tio{};
        if (!tty_->GetAttributes(tio))
            return NoteError(errno), false;
        MakeRaw8N1(tio);
        speed_t code{};
        const bool known = SpeedCodeOf(baudRate, code);
        if (known) {
            ::cfsetispeed(&tio, code);
            ::cfsetospeed(&tio, code);
        }
        SettleBefore(tio);
        if (!tty_->SetAttributes(tio))
            return NoteError(errno), false;
        return known;
    }

    bool ReadWaiting(std::string& data, std::size_t maxBytes) override {
        if (hungUp_)
            return false;
        if (maxBytes == 0)
            return true;
        int waiting = 0;
        if (!tty_->InputWaiting(waiting))
            return NoteError(errno), false;
        std::size_t want =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(waiting, 0)), maxBytes);
        if (want == 0) {
            // Nothing counted: a hung-up tty says so through poll at once; POLLIN alone means
            // bytes came in just now (read them) or an end of file (read returns 0).
            short revents = 0;
            if (tty_->Poll(POLLIN, revents, 0) <= 0)
                return true;
            if (revents & (POLLHUP | POLLERR | POLLNVAL))
                return MarkHungUp(), false;
            if (!(revents & POLLIN))
                return true;
            want = maxBytes;
        }
        const std::size_t start = data.size();
        data.resize(start + want);
        const ssize_t got = tty_->Read(data.data() + start, want);
        if (got > 0) {
            data.resize(start + static_cast<std::size_t>(got));
            return true;
        }
        data.resize(start);
        if (got == 0)
            return MarkHungUp(), false;
        if (errno == EAGAIN || errno == EINTR)
            return true;
        return NoteError(errno), false;
    }

    PortWriteResult WriteAll(std::string_view data) override {
        if (hungUp_)
            return PortWriteResult::HungUp;
        const PortWriteResult result = WriteEvery(data);
        if (result == PortWriteResult::Written && !data.empty()) {
            // A write returns once the driver has taken its bytes: of a long one only what the
            // driver still holds and what fits in an adapter's buffer can be on its way.
            int queued = 0;
            if (!tty_->OutputQueued(queued))
                queued = kDriverQueueBytes;
            const auto onItsWay =
                static_cast<std::size_t>(std::max(queued, 0) + kAdapterBufferBytes);
            std::lock_guard lock(writeMutex_);
            lastWriteBytes_ = std::min(data.size(), onItsWay);
            lastWriteReturned_ = ActiveClock().Now();
        }
        return result;
    }

    PortWaitResult WaitReadable(std::chrono::nanoseconds timeout) override {
        const auto deadline = SteadyClock::now() + timeout;
        for (;;) {
            if (hungUp_)
                return PortWaitResult::HungUp;
            short revents = 0;
            const int r =
                tty_->Poll(POLLIN, revents, PollMilliseconds(deadline - SteadyClock::now()));
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                return MarkHungUp(), PortWaitResult::HungUp;
            }
            if (r == 0)
                return PortWaitResult::TimedOut;
            if (revents & (POLLHUP | POLLERR | POLLNVAL))
                return MarkHungUp(), PortWaitResult::HungUp;
            return PortWaitResult::Readable;
        }
    }

    void DiscardInput() override { tty_->DiscardInput(); }

    bool IsHungUp() const override { return hungUp_; }

    static void MakeRaw8N1(termios& tio) {
        ::cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
        tio.c_cflag |= CS8;
        tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
    }

  private:
    PortWriteResult WriteEvery(std::string_view data) {
        const auto deadline = SteadyClock::now() + std::chrono::milliseconds(1000) +
                              std::chrono::milliseconds(100) * static_cast<long long>(data.size());
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = tty_->Write(data.data() + done, data.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN) {
                if (IsHangUpErrno(errno))
                    return MarkHungUp(), PortWriteResult::HungUp;
                return PortWriteResult::Failed;
            }
            const auto left = deadline - SteadyClock::now();
            if (left <= SteadyClock::duration::zero())
                return PortWriteResult::TimedOut;
            short revents = 0;
            const int r = tty_->Poll(POLLOUT, revents, PollMilliseconds(left));
            if (r < 0 && errno != EINTR)
                return PortWriteResult::Failed;
            if (r > 0 && (revents & (POLLHUP | POLLERR | POLLNVAL)))
                return MarkHungUp(), PortWriteResult::HungUp;
        }
        return PortWriteResult::Written;
    }

    // Before the line changes to `next`: what was written must have left at the speed it was
    // written for. The driver is drained first (a USB adapter carries out a speed change at
    // once, with the tail of a command still in its buffer), then the speed is held until the
    // last write's bytes and one character more would have crossed a real wire.
    void SettleBefore(const termios& next) {
        std::lock_guard lock(writeMutex_);
        if (lastWriteBytes_ == 0 || hungUp_)
            return;
        termios now{};
        if (!tty_->GetAttributes(now) || SameWire(now, next))
            return;
        const long long baud = BaudOfSpeedCode(::cfgetospeed(&now));
        int queued = 0;
        if (!tty_->OutputQueued(queued))
            queued = kDriverQueueBytes;  // the driver does not say: as much as its queue holds
        const auto bound = DrainBound(queued, baud);
        switch (tty_->Drain(bound)) {
            case DrainOutcome::Drained:
                break;
            case DrainOutcome::TimedOut:
                AddLog(u"The serial port did not report its output sent within " +
                       Utf8ToUtf16(std::to_string(
                           std::chrono::ceil<std::chrono::milliseconds>(bound).count())) +
                       u" ms; the line is changed all the same.");
                break;
            case DrainOutcome::Failed:
                NoteError(errno);
                break;
        }
        const Clock::time_point until =
            lastWriteReturned_ +
            std::chrono::duration_cast<Clock::duration>(WireTime(lastWriteBytes_ + 1, baud));
        const Clock::time_point at = ActiveClock().Now();
        if (until > at && !hungUp_)
            SleepFor(until - at);
        lastWriteBytes_ = 0;
    }

    void MarkHungUp() { hungUp_ = true; }
    void NoteError(int e) {
        if (IsHangUpErrno(e))
            MarkHungUp();
    }

    std::unique_ptr<TtyDevice> tty_;
    std::string path_;
    FoundLine found_;
    std::atomic<bool> hungUp_{false};
    // The last write, for the hold before a change; the engine's worker writes too.
    std::mutex writeMutex_;
    std::size_t lastWriteBytes_ = 0;
    Clock::time_point lastWriteReturned_{};
};

PortOpenFailure FailureOfOpenErrno(int e) {
    switch (e) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case ENOTDIR:
            return PortOpenFailure::NotFound;
        case EACCES:
        case EPERM:
            return PortOpenFailure::PermissionDenied;
        case EBUSY:
            return PortOpenFailure::Busy;
        default:
            return PortOpenFailure::Other;
    }
}

PortOpenOutcome Failed(int fd, PortOpenFailure failure, int systemError) {
    if (fd >= 0)
        ::close(fd);
    PortOpenOutcome out;
    out.failure = failure;
    out.systemError = systemError;
    return out;
}

// Where the driver allows it, hand received bytes on at once instead of after a latency timer.
void AskForLowLatency(int fd, FoundLine& found) {
    serial_struct ss{};
    if (::ioctl(fd, TIOCGSERIAL, &ss) != 0)
        return;
    found.hasSerial = true;
    found.serial = ss;
    if (ss.flags & ASYNC_LOW_LATENCY)
        return;
    ss.flags |= ASYNC_LOW_LATENCY;
    ::ioctl(fd, TIOCSSERIAL, &ss);  // a refusal changes nothing for the protocol
}

}  // namespace

PortOpenOutcome OpenTermiosPort(const std::string& path, std::int32_t baudRate) {
    if (path.empty())
        return Failed(-1, PortOpenFailure::NotFound, ENOENT);
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        return Failed(-1, FailureOfOpenErrno(e), e);
    }
    if (!::isatty(fd))
        return Failed(fd, PortOpenFailure::NotATerminal, ENOTTY);
    // The lock stops every program that locks too, root included; TIOCEXCL stops the others
    // unless they run with CAP_SYS_ADMIN.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        return Failed(fd, e == EWOULDBLOCK ? PortOpenFailure::Busy : PortOpenFailure::Other, e);
    }
    FoundLine found;
    if (::tcgetattr(fd, &found.tio) != 0) {
        const int e = errno;
        return Failed(fd, PortOpenFailure::SetupFailed, e);
    }
    found.speeds = ReadTtySpeeds(fd);
    ::ioctl(fd, TIOCEXCL);
    AskForLowLatency(fd, found);

    PortOpenOutcome out;
    out.port = MakeTermiosPort(MakePosixTty(fd), path, found, baudRate);
    return out;
}

std::chrono::nanoseconds DrainBound(int queuedBytes, long long baudRate) {
    const auto queued = static_cast<std::size_t>(std::max(queuedBytes, 0));
    return WireTime(queued + kAdapterBufferBytes, baudRate) + kDrainMargin;
}

std::unique_ptr<SerialPort> MakeTermiosPort(std::unique_ptr<TtyDevice> tty, std::string path,
                                            const FoundLine& found, std::int32_t baudRate) {
    auto port = std::make_unique<TermiosPort>(std::move(tty), std::move(path), found);
    port->SetBaudRate(baudRate);  // an unsupported speed leaves the line as the driver had it
    return port;
}

}  // namespace zoptra

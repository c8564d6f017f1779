// The termios port: a tty (or pty slave) opened exclusively, raw 8N1, never blocking.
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

#include "comm/PortOpener.h"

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

// How the line was when we opened it, so that closing gives it back unchanged.
struct FoundLine {
    termios tio{};
    bool hasSerial = false;
    serial_struct serial{};
};

// Bytes still in the driver's output queue would go out at the restored speed: wait for them,
// but never longer than twice their time on the line plus a little, so a line whose peer
// has stopped reading cannot hold the close.
void DrainOutputBriefly(int fd, speed_t speed) {
    int queued = 0;
    if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0)
        return;
    const long long baud = std::max<long long>(BaudOfSpeedCode(speed), 300);
    const auto limit = SteadyClock::now() + std::chrono::milliseconds(50) +
                       std::chrono::microseconds(queued * 10LL * 2'000'000LL / baud);
    while (SteadyClock::now() < limit) {
        if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0)
            return;
        ::usleep(1000);
    }
}

class TermiosPort final : public SerialPort {
  public:
    TermiosPort(int fd, std::string path, const FoundLine& found)
        : fd_(fd), path_(std::move(path)), found_(found) {}
    ~TermiosPort() override {
        if (!hungUp_) {
            termios now{};
            if (::tcgetattr(fd_, &now) == 0)
                DrainOutputBriefly(fd_, ::cfgetospeed(&now));
            ::tcsetattr(fd_, TCSANOW, &found_.tio);
            if (found_.hasSerial)
                ::ioctl(fd_, TIOCSSERIAL, &found_.serial);
        }
        ::ioctl(fd_, TIOCNXCL);  // the flag outlives us on a pty whose slave stays open elsewhere
        ::close(fd_);            // releases the lock as well
    }
    TermiosPort(const TermiosPort&) = delete;
    TermiosPort& operator=(const TermiosPort&) = delete;

    const std::string& Path() const override { return path_; }

    bool SetBaudRate(std::int32_t baudRate) override {
        termios tio{};
        if (::tcgetattr(fd_, &tio) != 0)
            return NoteError(errno), false;
        MakeRaw8N1(tio);
        speed_t code{};
        const bool known = SpeedCodeOf(baudRate, code);
        if (known) {
            ::cfsetispeed(&tio, code);
            ::cfsetospeed(&tio, code);
        }
        if (::tcsetattr(fd_, TCSANOW, &tio) != 0)
            return NoteError(errno), false;
        return known;
    }

    bool ReadWaiting(std::string& data, std::size_t maxBytes) override {
        if (hungUp_)
            return false;
        if (maxBytes == 0)
            return true;
        int waiting = 0;
        if (::ioctl(fd_, FIONREAD, &waiting) != 0)
            return NoteError(errno), false;
        std::size_t want =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(waiting, 0)), maxBytes);
        if (want == 0) {
            // Nothing counted: a hung-up tty says so through poll at once; POLLIN alone means
            // bytes came in just now (read them) or an end of file (read returns 0).
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0)
                return true;
            if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
                return MarkHungUp(), false;
            if (!(p.revents & POLLIN))
                return true;
            want = maxBytes;
        }
        const std::size_t start = data.size();
        data.resize(start + want);
        const ssize_t got = ::read(fd_, data.data() + start, want);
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
        const auto deadline = SteadyClock::now() + std::chrono::milliseconds(1000) +
                              std::chrono::milliseconds(100) * static_cast<long long>(data.size());
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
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
            pollfd p{fd_, POLLOUT, 0};
            const int r = ::poll(&p, 1, PollMilliseconds(left));
            if (r < 0 && errno != EINTR)
                return PortWriteResult::Failed;
            if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
                return MarkHungUp(), PortWriteResult::HungUp;
        }
        return PortWriteResult::Written;
    }

    PortWaitResult WaitReadable(std::chrono::nanoseconds timeout) override {
        const auto deadline = SteadyClock::now() + timeout;
        for (;;) {
            if (hungUp_)
                return PortWaitResult::HungUp;
            pollfd p{fd_, POLLIN, 0};
            const int r = ::poll(&p, 1, PollMilliseconds(deadline - SteadyClock::now()));
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                return MarkHungUp(), PortWaitResult::HungUp;
            }
            if (r == 0)
                return PortWaitResult::TimedOut;
            if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
                return MarkHungUp(), PortWaitResult::HungUp;
            return PortWaitResult::Readable;
        }
    }

    void DiscardInput() override { ::tcflush(fd_, TCIFLUSH); }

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
    void MarkHungUp() { hungUp_ = true; }
    void NoteError(int e) {
        if (IsHangUpErrno(e))
            MarkHungUp();
    }

    int fd_;
    std::string path_;
    FoundLine found_;
    std::atomic<bool> hungUp_{false};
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
    ::ioctl(fd, TIOCEXCL);
    AskForLowLatency(fd, found);

    PortOpenOutcome out;
    auto port = std::make_unique<TermiosPort>(fd, path, found);
    port->SetBaudRate(baudRate);  // an unsupported speed leaves the line as the driver had it
    out.port = std::move(port);
    return out;
}

}  // namespace zoptra

// The real terminal behind the termios port: each call is the system call on the descriptor.
#include "comm/TtyDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/Clock.h"

namespace zoptra {
namespace {

// What a drain thread reports back; shared, because a wedged drain outlives the port.
struct DrainState {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    DrainOutcome outcome = DrainOutcome::Failed;
};

// Waits for the drain thread at most `bound` on the active clock. A test clock moves only when
// slept on, so there the wait alternates short real waits with sleeps on that clock.
DrainOutcome AwaitDrain(DrainState& state, std::chrono::nanoseconds bound) {
    std::unique_lock lock(state.mutex);
    if (&ActiveClock() == &SystemClock()) {
        if (!state.finished.wait_for(lock, bound, [&state] { return state.done; }))
            return DrainOutcome::TimedOut;
        return state.outcome;
    }
    const Clock::time_point end = ActiveClock().Now() + bound;
    constexpr auto kStep = std::chrono::milliseconds(1);
    while (!state.done) {
        if (ActiveClock().Now() >= end)
            return DrainOutcome::TimedOut;
        state.finished.wait_for(lock, kStep);
        if (!state.done) {
            lock.unlock();
            SleepFor(kStep);
            lock.lock();
        }
    }
    return state.outcome;
}

class PosixTty final : public TtyDevice {
  public:
    explicit PosixTty(int fd) : fd_(fd) {}
    ~PosixTty() override { Release(); }
    PosixTty(const PosixTty&) = delete;
    PosixTty& operator=(const PosixTty&) = delete;

    ssize_t Write(const char* data, std::size_t size) override { return ::write(fd_, data, size); }
    ssize_t Read(char* data, std::size_t size) override { return ::read(fd_, data, size); }
    int Poll(short events, short& revents, int timeoutMs) override {
        pollfd p{fd_, events, 0};
        const int r = ::poll(&p, 1, timeoutMs);
        revents = p.revents;
        return r;
    }
    bool InputWaiting(int& count) override { return ::ioctl(fd_, FIONREAD, &count) == 0; }
    bool OutputQueued(int& count) override { return ::ioctl(fd_, TIOCOUTQ, &count) == 0; }

    // tcdrain() has no time limit of its own, so it runs on a thread of its own with a copy of
    // the descriptor: a drain that never ends keeps only that copy, and Release() gives the
    // lock back explicitly, so the port is free for the next user all the same.
    DrainOutcome Drain(std::chrono::nanoseconds bound) override {
        const int copy = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        if (copy < 0)
            return DrainOutcome::Failed;
        auto state = std::make_shared<DrainState>();
        try {
            std::thread([copy, state] {
                const bool drained = ::tcdrain(copy) == 0;
                ::close(copy);
                {
                    std::lock_guard lock(state->mutex);
                    state->done = true;
                    state->outcome = drained ? DrainOutcome::Drained : DrainOutcome::Failed;
                }
                state->finished.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            ::close(copy);
            return DrainOutcome::Failed;
        }
        return AwaitDrain(*state, bound);
    }

    bool GetAttributes(termios& tio) override { return ::tcgetattr(fd_, &tio) == 0; }
    bool SetAttributes(const termios& tio) override { return ::tcsetattr(fd_, TCSANOW, &tio) == 0; }
    void SetNumberedSpeeds(const TtySpeeds& speeds) override {
        (void)WriteTtySpeeds(fd_, speeds);  // a refusal leaves the line as tcsetattr left it
    }
    void DiscardInput() override { ::tcflush(fd_, TCIFLUSH); }
    void SetSerial(const serial_struct& serial) override {
        serial_struct copy = serial;
        ::ioctl(fd_, TIOCSSERIAL, &copy);
    }

    void Release() override {
        if (fd_ < 0)
            return;
        ::ioctl(fd_, TIOCNXCL);  // the flag outlives us on a pty whose slave stays open elsewhere
        ::flock(fd_, LOCK_UN);   // a drain thread's copy of the descriptor must not keep it
        ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

}  // namespace

std::unique_ptr<TtyDevice> MakePosixTty(int fd) {
    return std::make_unique<PosixTty>(fd);
}

}  // namespace zoptra

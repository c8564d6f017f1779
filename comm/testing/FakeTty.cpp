#include "comm/testing/FakeTty.h"

#include <poll.h>

#include <cerrno>

#include <array>
#include <utility>

namespace zoptra {
namespace {

constexpr std::array<std::pair<long long, speed_t>, 6> kSpeeds = {{
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
    {4800, B4800},
}};

long long BaudOf(speed_t code) {
    for (const auto& [baud, c] : kSpeeds)
        if (c == code)
            return baud;
    return 0;
}

}  // namespace

termios RawLineAt(long long baud) {
    termios tio{};
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD | CS8;
    for (const auto& [b, code] : kSpeeds)
        if (b == baud) {
            ::cfsetispeed(&tio, code);
            ::cfsetospeed(&tio, code);
        }
    return tio;
}

class FakeTty final : public TtyDevice {
  public:
    FakeTty(std::shared_ptr<FakeTtyRecord> record, long long foundBaud)
        : record_(std::move(record)), tio_(RawLineAt(foundBaud)) {}

    ssize_t Write(const char* data, std::size_t size) override {
        Note({TtyCall::Write, {}, std::string(data, size)});
        return static_cast<ssize_t>(size);
    }
    ssize_t Read(char*, std::size_t) override {
        errno = EAGAIN;
        return -1;
    }
    int Poll(short, short& revents, int) override {
        revents = 0;
        return 0;
    }
    bool InputWaiting(int& count) override {
        count = 0;
        return true;
    }
    bool OutputQueued(int& count) override {
        std::lock_guard lock(record_->mutex_);
        count = record_->outputQueued_;
        return true;
    }
    DrainOutcome Drain(std::chrono::nanoseconds bound) override {
        std::chrono::nanoseconds takes{};
        bool wedged = false;
        {
            std::lock_guard lock(record_->mutex_);
            takes = record_->drainTakes_;
            wedged = record_->drainWedged_;
        }
        SleepFor(std::chrono::duration_cast<Clock::duration>(wedged ? bound : takes));
        TtyCall call{TtyCall::Drain, {}, {}};
        call.bound = bound;
        Note(call);
        return wedged ? DrainOutcome::TimedOut : DrainOutcome::Drained;
    }
    bool GetAttributes(termios& tio) override {
        tio = tio_;
        return true;
    }
    bool SetAttributes(const termios& tio) override {
        tio_ = tio;
        TtyCall call{TtyCall::SetAttributes, {}, {}};
        call.baud = BaudOf(::cfgetospeed(&tio));
        Note(call);
        return true;
    }
    void DiscardInput() override {}
    void SetSerial(const serial_struct&) override {}
    void SetNumberedSpeeds(const TtySpeeds&) override {}  // its lines are found at speed codes
    void Release() override { Note({TtyCall::Release, {}, {}}); }

  private:
    void Note(TtyCall call) {
        call.at = ActiveClock().Now();
        std::lock_guard lock(record_->mutex_);
        record_->calls_.push_back(std::move(call));
    }

    std::shared_ptr<FakeTtyRecord> record_;
    termios tio_;
};

std::vector<TtyCall> FakeTtyRecord::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::string FakeTtyRecord::Kinds() const {
    std::lock_guard lock(mutex_);
    std::string out;
    for (const TtyCall& c : calls_)
        out += "WDSR"[c.kind];
    return out;
}

void FakeTtyRecord::SetDrainTakes(std::chrono::nanoseconds d) {
    std::lock_guard lock(mutex_);
    drainTakes_ = d;
}

void FakeTtyRecord::SetDrainWedged(bool wedged) {
    std::lock_guard lock(mutex_);
    drainWedged_ = wedged;
}

void FakeTtyRecord::SetOutputQueued(int bytes) {
    std::lock_guard lock(mutex_);
    outputQueued_ = bytes;
}

std::unique_ptr<TtyDevice> MakeFakeTty(std::shared_ptr<FakeTtyRecord> record, long long foundBaud) {
    return std::make_unique<FakeTty>(std::move(record), foundBaud);
}

}  // namespace zoptra

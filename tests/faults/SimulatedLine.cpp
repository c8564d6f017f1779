#include "tests/faults/SimulatedLine.h"

#include <algorithm>

namespace zoptra::faults {

class SimulatedLine::Port final : public SerialPort {
  public:
    explicit Port(SimulatedLine& line) : line_(line) {}
    ~Port() override {
        std::lock_guard lock(line_.mutex_);
        line_.open_ = false;
    }
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    const std::string& Path() const override { return line_.path_; }

    bool SetBaudRate(std::int32_t baudRate) override {
        std::lock_guard lock(line_.mutex_);
        if (line_.hungUp_)
            return false;
        line_.DeliverDueLocked();
        line_.portBaud_ = static_cast<unsigned>(baudRate);
        return true;
    }

    bool ReadWaiting(std::string& data, std::size_t maxBytes) override {
        std::lock_guard lock(line_.mutex_);
        line_.DeliverDueLocked();
        if (line_.hungUp_)
            return false;
        const std::size_t n = std::min(maxBytes, line_.waiting_.size());
        data.append(line_.waiting_, 0, n);
        line_.waiting_.erase(0, n);
        return true;
    }

    PortWriteResult WriteAll(std::string_view data) override {
        std::lock_guard lock(line_.mutex_);
        line_.DeliverDueLocked();
        if (line_.hungUp_)
            return PortWriteResult::HungUp;
        if (line_.cutAfter_ && data.size() > *line_.cutAfter_) {
            line_.TakeWriteLocked(data.substr(0, *line_.cutAfter_));
            line_.hungUp_ = true;
            line_.waiting_.clear();
            line_.scheduled_.clear();
            return PortWriteResult::HungUp;
        }
        if (line_.cutAfter_)
            *line_.cutAfter_ -= data.size();
        line_.TakeWriteLocked(data);
        return PortWriteResult::Written;
    }

    PortWaitResult WaitReadable(std::chrono::nanoseconds timeout) override {
        const Clock::time_point end = ActiveClock().Now() + std::min<std::chrono::nanoseconds>(
                                                                timeout, std::chrono::hours(1));
        for (;;) {
            Clock::time_point next;
            {
                std::lock_guard lock(line_.mutex_);
                line_.DeliverDueLocked();
                if (line_.hungUp_)
                    return PortWaitResult::HungUp;
                if (!line_.waiting_.empty())
                    return PortWaitResult::Readable;
                next = line_.scheduled_.empty() ? Clock::time_point::max()
                                                : line_.scheduled_.front().due;
            }
            const Clock::time_point now = ActiveClock().Now();
            if (now >= end)
                return PortWaitResult::TimedOut;
            SleepFor(std::min(end, next) - now);
        }
    }

    void DiscardInput() override {
        std::lock_guard lock(line_.mutex_);
        line_.DeliverDueLocked();
        line_.waiting_.clear();
    }

    bool IsHungUp() const override {
        std::lock_guard lock(line_.mutex_);
        line_.DeliverDueLocked();
        return line_.hungUp_;
    }

  private:
    SimulatedLine& line_;
};

SimulatedLine::SimulatedLine(std::string path, DisplaySimulatorOptions options)
    : path_(std::move(path)), display_(std::move(options)) {
    guard_ = std::make_unique<ScopedPortOpener>([this](const std::string& p, std::int32_t baud) {
        if (p != path_) {
            PortOpenOutcome missing;
            missing.failure = PortOpenFailure::NotFound;
            return missing;
        }
        return Open(baud);
    });
}

SimulatedLine::~SimulatedLine() = default;

PortOpenOutcome SimulatedLine::Open(std::int32_t baud) {
    std::lock_guard lock(mutex_);
    PortOpenOutcome out;
    if (open_) {
        out.failure = PortOpenFailure::Busy;
        return out;
    }
    if (hungUp_) {
        out.failure = PortOpenFailure::NotFound;  // the adapter is gone
        return out;
    }
    open_ = true;
    ++opens_;
    portBaud_ = static_cast<unsigned>(baud);
    out.port = std::make_unique<Port>(*this);
    return out;
}

// Bytes that the display sent while the port ran at another speed are lost on the way.
void SimulatedLine::DeliverDueLocked() {
    const Clock::time_point now = ActiveClock().Now();
    while (!hungUp_ && !scheduled_.empty() && scheduled_.front().due <= now) {
        const Answer& a = scheduled_.front();
        if (a.baud == portBaud_ && open_)
            waiting_ += a.bytes;
        if (a.closeLine) {
            hungUp_ = true;
            waiting_.clear();
        }
        scheduled_.pop_front();
    }
}

void SimulatedLine::TakeWriteLocked(std::string_view data) {
    if (portBaud_ != display_.LineBaud())
        return;  // the display cannot read bytes at another speed
    std::vector<DisplayEmission> answers = display_.Feed(data);
    if (display_.WaitsForGap()) {
        // Each write is a whole message: the line goes quiet after it.
        for (auto& e : display_.LineQuiet(DisplaySimulator::kMessageGap))
            answers.push_back(std::move(e));
    }
    Clock::time_point at = ActiveClock().Now();
    if (!scheduled_.empty())
        at = std::max(at, scheduled_.back().due);
    for (auto& e : answers) {
        at += e.delay;
        scheduled_.push_back(Answer{at, std::move(e.bytes), display_.LineBaud(), e.closeLine});
    }
}

bool SimulatedLine::IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}
int SimulatedLine::OpenCount() const {
    std::lock_guard lock(mutex_);
    return opens_;
}
unsigned SimulatedLine::DisplayBaud() const {
    std::lock_guard lock(mutex_);
    return display_.LineBaud();
}
TransferPhase SimulatedLine::Phase() const {
    std::lock_guard lock(mutex_);
    return display_.Phase();
}
std::map<std::uint32_t, std::string> SimulatedLine::Flash() const {
    std::lock_guard lock(mutex_);
    return display_.Flash();
}
std::map<std::string, std::string> SimulatedLine::Files() const {
    std::lock_guard lock(mutex_);
    return display_.Files();
}
DisplayScreen SimulatedLine::Screen() const {
    std::lock_guard lock(mutex_);
    return display_.Screen();
}
unsigned SimulatedLine::FirmwareVersion() const {
    std::lock_guard lock(mutex_);
    return display_.FirmwareVersion();
}
TDisplayInfo SimulatedLine::Settings() const {
    std::lock_guard lock(mutex_);
    return display_.Settings();
}
void SimulatedLine::CutAfterWrittenBytes(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    cutAfter_ = bytes;
}
void SimulatedLine::InjectTowardsTool(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    DeliverDueLocked();
    if (open_ && !hungUp_)
        waiting_ += bytes;
}
DisplayKeys SimulatedLine::Keys() const {
    std::lock_guard lock(mutex_);
    return display_.Keys();
}

}  // namespace zoptra::faults

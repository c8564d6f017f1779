#include "comm/testing/FakeSerialLine.h"

#include <algorithm>

namespace zoptra {

// The port object a FakeSerialLine hands out; it lives between CommOpen and CommCloseHandle.
class FakeSerialPort final : public SerialPort {
  public:
    explicit FakeSerialPort(FakeSerialLine& line) : line_(line) {}
    ~FakeSerialPort() override {
        std::lock_guard lock(line_.mutex_);
        line_.open_ = false;
    }
    FakeSerialPort(const FakeSerialPort&) = delete;
    FakeSerialPort& operator=(const FakeSerialPort&) = delete;

    const std::string& Path() const override { return line_.path_; }

    bool SetBaudRate(std::int32_t baudRate) override {
        std::lock_guard lock(line_.mutex_);
        if (line_.hungUp_)
            return false;
        line_.baudRates_.push_back(baudRate);
        return true;
    }

    bool ReadWaiting(std::string& data, std::size_t maxBytes) override {
        std::lock_guard lock(line_.mutex_);
        ++line_.readCalls_;
        if (line_.hungUp_)
            return false;
        line_.MoveDueChunksLocked();
        const std::size_t n = std::min(maxBytes, line_.waiting_.size());
        data.append(line_.waiting_, 0, n);
        line_.waiting_.erase(0, n);
        return true;
    }

    PortWriteResult WriteAll(std::string_view data) override {
        FakeSerialLine::WriteHook hook;
        bool stalled = false;
        {
            std::lock_guard lock(line_.mutex_);
            if (line_.hungUp_)
                return PortWriteResult::HungUp;
            if (line_.writeFailure_ != PortWriteResult::Written)
                return line_.writeFailure_;
            stalled = line_.stallWrites_;
            if (!stalled) {
                line_.writes_.emplace_back(data);
                hook = line_.hook_;
            }
        }
        if (stalled) {
            // The driver never takes a byte: the write waits out its whole bound.
            SleepFor(std::chrono::milliseconds(1000) +
                     std::chrono::milliseconds(100) * static_cast<long long>(data.size()));
            return PortWriteResult::TimedOut;
        }
        if (hook)
            hook(line_, data);
        return PortWriteResult::Written;
    }

    PortWaitResult WaitReadable(std::chrono::nanoseconds timeout) override {
        std::unique_lock lock(line_.mutex_);
        const Clock::time_point end = ActiveClock().Now() + std::min<std::chrono::nanoseconds>(
                                                                timeout, std::chrono::hours(24));
        for (;;) {
            if (line_.hungUp_)
                return PortWaitResult::HungUp;
            line_.MoveDueChunksLocked();
            if (!line_.waiting_.empty())
                return PortWaitResult::Readable;
            const Clock::time_point now = ActiveClock().Now();
            if (now >= end)
                return PortWaitResult::TimedOut;
            const Clock::time_point until = std::min(end, line_.NextDueLocked());
            if (&ActiveClock() == &SystemClock()) {
                // Real time: bytes fed from another thread wake the wait.
                line_.arrived_.wait_for(lock, until - now);
            } else {
                lock.unlock();
                SleepFor(until - now);
                lock.lock();
            }
        }
    }

    void DiscardInput() override {
        std::lock_guard lock(line_.mutex_);
        line_.MoveDueChunksLocked();
        line_.waiting_.clear();
    }

    bool IsHungUp() const override {
        std::lock_guard lock(line_.mutex_);
        return line_.hungUp_;
    }

  private:
    FakeSerialLine& line_;
};

FakeSerialLine::FakeSerialLine(std::string path) : path_(std::move(path)) {}

void FakeSerialLine::FeedReceived(std::string_view bytes) {
    {
        std::lock_guard lock(mutex_);
        waiting_.append(bytes);
    }
    arrived_.notify_all();
}

void FakeSerialLine::FeedAfter(std::chrono::nanoseconds delay, std::string_view bytes) {
    {
        std::lock_guard lock(mutex_);
        const Clock::time_point due = ActiveClock().Now() + delay;
        // Kept in order of due time; chunks due at the same time keep the order they were fed.
        auto it = std::upper_bound(scheduled_.begin(), scheduled_.end(), due,
                                   [](Clock::time_point t, const Chunk& c) { return t < c.due; });
        scheduled_.insert(it, Chunk{due, std::string(bytes)});
    }
    arrived_.notify_all();
}

void FakeSerialLine::OnWrite(WriteHook hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

std::string FakeSerialLine::Written() const {
    std::lock_guard lock(mutex_);
    std::string all;
    for (const std::string& w : writes_)
        all += w;
    return all;
}

std::vector<std::string> FakeSerialLine::Writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

void FakeSerialLine::ClearWritten() {
    std::lock_guard lock(mutex_);
    writes_.clear();
}

std::size_t FakeSerialLine::PendingBytes() const {
    std::lock_guard lock(mutex_);
    std::size_t n = waiting_.size();
    for (const Chunk& c : scheduled_)
        n += c.bytes.size();
    return n;
}

int FakeSerialLine::ReadCalls() const {
    std::lock_guard lock(mutex_);
    return readCalls_;
}

std::int32_t FakeSerialLine::BaudRate() const {
    std::lock_guard lock(mutex_);
    return baudRates_.empty() ? 0 : baudRates_.back();
}

std::vector<std::int32_t> FakeSerialLine::BaudRates() const {
    std::lock_guard lock(mutex_);
    return baudRates_;
}

bool FakeSerialLine::IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

int FakeSerialLine::OpenCount() const {
    std::lock_guard lock(mutex_);
    return openCount_;
}

void FakeSerialLine::HangUp() {
    {
        std::lock_guard lock(mutex_);
        hungUp_ = true;
        waiting_.clear();
        scheduled_.clear();
    }
    arrived_.notify_all();
}

void FakeSerialLine::StallWrites(bool on) {
    std::lock_guard lock(mutex_);
    stallWrites_ = on;
}

void FakeSerialLine::FailWrites(PortWriteResult result) {
    std::lock_guard lock(mutex_);
    writeFailure_ = result;
}

void FakeSerialLine::FailOpens(PortOpenFailure failure, int systemError) {
    std::lock_guard lock(mutex_);
    openFailure_ = failure;
    openErrno_ = systemError;
}

PortOpenOutcome FakeSerialLine::Open(std::int32_t baudRate) {
    std::lock_guard lock(mutex_);
    PortOpenOutcome out;
    if (openFailure_ != PortOpenFailure::None) {
        out.failure = openFailure_;
        out.systemError = openErrno_;
        return out;
    }
    if (open_) {
        out.failure = PortOpenFailure::Busy;
        return out;
    }
    open_ = true;
    ++openCount_;
    baudRates_.push_back(baudRate);
    out.port = std::make_unique<FakeSerialPort>(*this);
    return out;
}

void FakeSerialLine::MoveDueChunksLocked() {
    const Clock::time_point now = ActiveClock().Now();
    while (!scheduled_.empty() && scheduled_.front().due <= now) {
        waiting_ += scheduled_.front().bytes;
        scheduled_.pop_front();
    }
}

Clock::time_point FakeSerialLine::NextDueLocked() const {
    return scheduled_.empty() ? Clock::time_point::max() : scheduled_.front().due;
}

ScopedFakePorts::ScopedFakePorts()
    : guard_(std::make_unique<ScopedPortOpener>(
          [this](const std::string& path, std::int32_t baudRate) {
              const auto it = lines_.find(path);
              if (it == lines_.end()) {
                  PortOpenOutcome out;
                  out.failure = PortOpenFailure::NotFound;
                  return out;
              }
              return it->second->Open(baudRate);
          })) {}

ScopedFakePorts::~ScopedFakePorts() = default;

FakeSerialLine& ScopedFakePorts::Add(const std::string& path) {
    auto& slot = lines_[path];
    if (!slot)
        slot = std::make_unique<FakeSerialLine>(path);
    return *slot;
}

FakeSerialLine& ScopedFakePorts::Line(const std::string& path) {
    return Add(path);
}

}  // namespace zoptra

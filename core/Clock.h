#pragma once
// Time for every wait of the tool. Waits measure on a steady clock; tests replace the clock
// so that time-outs of seconds run in microseconds.

#include <atomic>
#include <chrono>

namespace zoptra {

class Clock {
  public:
    using time_point = std::chrono::steady_clock::time_point;
    using duration = std::chrono::steady_clock::duration;

    virtual ~Clock() = default;
    virtual time_point Now() const = 0;
    virtual void SleepFor(duration d) = 0;
};

// The real steady clock and real sleeps.
Clock& SystemClock();

// The clock the protocol and the engine wait on: SystemClock() unless a test installed another.
Clock& ActiveClock();

// Sleeps on the active clock: every fixed wait of the tool, so that a test clock sees it.
void SleepFor(Clock::duration d);

// Installs a clock for the lifetime of the guard (tests only); guards nest.
class ScopedClock {
  public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

  private:
    Clock* previous_;
};

// A clock that only moves when told to: SleepFor advances it at once. Worker threads of a job
// sleep on it too, so it is safe to read and advance from several threads.
class ManualClock : public Clock {
  public:
    time_point Now() const override { return time_point(duration(ticks_.load())); }
    void SleepFor(duration d) override { ticks_ += d.count(); }
    void Advance(duration d) { ticks_ += d.count(); }

  private:
    std::atomic<duration::rep> ticks_{0};
};

}  // namespace zoptra

#include "core/Clock.h"

#include <atomic>
#include <thread>

namespace zoptra {
namespace {

class SteadyClock final : public Clock {
  public:
    time_point Now() const override { return std::chrono::steady_clock::now(); }
    void SleepFor(duration d) override { std::this_thread::sleep_for(d); }
};

std::atomic<Clock*> g_active{nullptr};

}  // namespace

Clock& SystemClock() {
    static SteadyClock clock;
    return clock;
}

Clock& ActiveClock() {
    Clock* c = g_active.load(std::memory_order_acquire);
    return c ? *c : SystemClock();
}

void SleepFor(Clock::duration d) {
    ActiveClock().SleepFor(d);
}

ScopedClock::ScopedClock(Clock& clock) : previous_(g_active.exchange(&clock)) {}

ScopedClock::~ScopedClock() {
    g_active.store(previous_);
}

}  // namespace zoptra

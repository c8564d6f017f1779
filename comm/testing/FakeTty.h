#pragma once
// A terminal that records what the termios port does to it, with the time of each call on
// ActiveClock(): writes (all taken at once), drains, changes of the line's settings and the
// release. Drains can be made to take time or to hit their bound, as a wedged driver's would.
// Linked only into tests (library zoptra_comm_testing).

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comm/TtyDevice.h"
#include "core/Clock.h"

namespace zoptra {

struct TtyCall {
    enum Kind { Write, Drain, SetAttributes, Release };
    Kind kind;
    Clock::time_point at;              // when the call returned
    std::string bytes;                 // Write: what was written
    long long baud = 0;                // SetAttributes: the output speed set
    std::chrono::nanoseconds bound{};  // Drain: the bound it was given
};

// What the test keeps while the port owns the device.
class FakeTtyRecord {
  public:
    std::vector<TtyCall> Calls() const;
    // The calls' kinds in order, one letter each: W(rite) D(rain) S(et) R(elease).
    std::string Kinds() const;

    void SetDrainTakes(std::chrono::nanoseconds d);  // a drain sleeps this long on the clock
    void SetDrainWedged(bool wedged);                // a drain waits out its bound, TimedOut
    void SetOutputQueued(int bytes);                 // what TIOCOUTQ reports

  private:
    friend class FakeTty;
    mutable std::mutex mutex_;
    std::vector<TtyCall> calls_;
    std::chrono::nanoseconds drainTakes_{};
    bool drainWedged_ = false;
    int outputQueued_ = 0;
};

// A device at `foundBaud` (raw 8N1), recording into `record`.
std::unique_ptr<TtyDevice> MakeFakeTty(std::shared_ptr<FakeTtyRecord> record, long long foundBaud);

// The termios settings of a raw 8N1 line at baud (one of the standard speeds).
termios RawLineAt(long long baud);

}  // namespace zoptra

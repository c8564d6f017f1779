#pragma once
// What every exchange with the display shares: the exact time limits, reading into a bounded
// reply buffer, and the closes-after guard.

#include <chrono>
#include <cstddef>
#include <string>

#include "comm/Line.h"
#include "core/Clock.h"

namespace zoptra::detail {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Limits are multiples of 0.864 ms, exactly.
inline constexpr microseconds kLimit86_4ms{86'400};
inline constexpr microseconds kLimit172_8ms{172'800};
inline constexpr microseconds kLimit259_2ms{259'200};
inline constexpr microseconds kLimit864ms{864'000};
inline constexpr microseconds kLimit1296ms{1'296'000};
inline constexpr microseconds kLimit1728ms{1'728'000};
inline constexpr microseconds kLimit2592ms{2'592'000};
inline constexpr microseconds kLimit4320ms{4'320'000};
inline constexpr microseconds kLimit8640ms{8'640'000};

// Caps of the reply buffers: a display that floods bytes cannot make one grow further.
inline constexpr std::size_t kIdentifyReplyCap = 256;
inline constexpr std::size_t kConfigurationReplyCap = 64 * 1024;
inline constexpr std::size_t kCrcReportCap = 64;
inline constexpr std::size_t kUpgradeReplyCap = 256;

// True when more than limit has passed since start on the active clock.
bool Late(Clock::time_point start, std::chrono::nanoseconds limit);

// Open if needed: opens the display port at the line's port and speed when it is closed.
bool OpenIfNeeded(Line& line, std::u16string& errText);

// Closes the display port when the exchange ends, on every path.
class CloseAfter {
  public:
    explicit CloseAfter(Line& line) : line_(line) {}
    ~CloseAfter();
    CloseAfter(const CloseAfter&) = delete;
    CloseAfter& operator=(const CloseAfter&) = delete;

  private:
    Line& line_;
};

// Reads what is waiting and appends it to reply; true when at least one byte came.
bool ReadMore(CommHandle handle, std::string& reply, std::u16string& errText);

// Waits (without spinning) for the next bytes, but not past the moment the limit counted
// from start is exceeded. False when the line has hung up: nothing more will come.
bool AwaitBytes(CommHandle handle, Clock::time_point start, std::chrono::nanoseconds limit);

// Collects a reply that ends with terminator, reading without pause (an empty read is no error
// here). True once its last byte is the terminator; false when it is late, longer than cap, or
// the line has hung up.
bool CollectUntil(CommHandle handle, char terminator, Clock::time_point start,
                  std::chrono::nanoseconds limit, std::size_t cap, std::string& reply,
                  std::u16string& errText);

}  // namespace zoptra::detail

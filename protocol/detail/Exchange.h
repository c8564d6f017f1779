#pragma once
// What every exchange with the display shares: the exact time limits, the one exchange loop
// (write, log, wait, read until the reply is complete, late or failed), and the closes-after
// guard.

#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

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

// How an exchange waits between two reads of a reply that is not complete yet.
enum class Between {
    Nothing,     // reads again at once (with emptyReadEnds: the reply must be under way)
    Pause,       // sleeps `pause`, then looks at the clock
    AwaitBytes,  // waits for the next bytes without spinning, but not past the limit
};

// One exchange: the command written as one write, the wait that lets the display answer, then
// the reply read until it is complete, late or failed. The limit counts from the end of the
// settling wait; a reply is late once more than the limit has passed.
struct ExchangeRule {
    std::string_view command;           // empty: nothing is written (a report is awaited)
    bool writeFailureEnds = false;      // a failed write ends it with the write's text
    bool logCommand = true;             // the command goes to the protocol log once written
    std::chrono::nanoseconds settle{};  // the wait after the write
    std::chrono::nanoseconds limit{};
    Between between = Between::Pause;
    std::chrono::nanoseconds pause{};
    bool emptyReadEnds = false;  // a read that brings nothing ends it
    bool hangUpEnds = false;     // a line that hung up ends it (AwaitBytes always sees one)
    std::size_t cap = std::numeric_limits<std::size_t>::max();  // a longer reply is late
    bool logReply = true;  // a complete reply goes to the protocol log
    std::function<bool(const std::string& reply)> complete;
};

enum class ExchangeEnd {
    Complete,     // the reply is complete
    WriteFailed,  // errText holds the write's text
    ReadFailed,   // a read brought nothing: errText holds the read's text
    Late,         // the limit passed, the reply outgrew its cap, or the line hung up
};

// The completion of a reply that ends with terminator.
std::function<bool(const std::string& reply)> EndsWith(char terminator);

// The exchange loop of every exchange. reply collects what came (also when it is not complete).
ExchangeEnd RunExchange(CommHandle handle, const ExchangeRule& rule, std::string& reply,
                        std::u16string& errText);

}  // namespace zoptra::detail

#pragma once
// The receive latency timer of a USB serial adapter (FTDI chips; the ftdi_sio driver shows it
// as latency_timer beside the port): the chip holds received bytes until its buffer fills or
// the timer runs out. Every block request of a transfer waits for it once, so at the default
// 16 ms a block transfer reaches about 0.53 of the line rate and at 1 ms about 0.85.

#include <optional>
#include <string>
#include <string_view>

namespace zoptra {

// Where the udev rule that lets everybody lower the timer comes from.
inline constexpr std::string_view kLatencyRuleName = "60-zoptra-ftdi-latency.rules";

// The adapter's timer behind a port path (any path or link that leads to the tty).
struct LatencyTimer {
    std::string file;       // e.g. /sys/class/tty/ttyUSB0/device/latency_timer
    int milliseconds = 0;   // its value now
    bool writable = false;  // this user may change it (root, or a udev rule that grants it)
};

// The port's latency timer; nullopt when its adapter has none (other chips, built-in ports,
// ptys) or it cannot be read.
std::optional<LatencyTimer> PortLatencyTimer(const std::string& portPath);

// The share of the line rate that a block-request transfer reaches at 115200 baud when every
// request waits latencyMs: 256 data bytes per exchange of 290 bytes, plus the wait.
double BlockTransferShare(int latencyMs);

// A share as the texts give it: two decimals ("0.54").
std::string ShareText(double share);

// Holds the timer at 1 ms while it lives, and puts the old value back when it ends (every path
// of a job that ends, an interrupted one included, destroys it).
class LowLatencyGuard {
  public:
    enum class Outcome {
        NoTimer,      // nothing to do: the adapter has no timer
        AlreadyLow,   // it was at 1 ms already
        Lowered,      // set to 1 ms, the old value comes back at the end
        NotWritable,  // the user may not change it
    };

    explicit LowLatencyGuard(const std::string& portPath);
    ~LowLatencyGuard();
    LowLatencyGuard(const LowLatencyGuard&) = delete;
    LowLatencyGuard& operator=(const LowLatencyGuard&) = delete;

    Outcome outcome() const { return outcome_; }
    int previous() const { return previous_; }

    // For the job's log when the timer could not be lowered: what the job would gain and where
    // the rule is; empty otherwise.
    std::u16string Note() const;

  private:
    Outcome outcome_ = Outcome::NoTimer;
    std::string file_;
    int previous_ = 0;
};

}  // namespace zoptra

// The latency timer on Windows: FTDI's driver keeps it among the port's advanced settings (the
// device's "LatencyTimer" parameter, 16 ms unless changed). Changing it takes an administrator
// and a new open of the port, so a job never changes it; it says where it is set instead.
#include "comm/LatencyTimer.h"
#include "comm/PortListWindows.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

constexpr int kLowLatencyMs = 1;

}  // namespace

std::optional<LatencyTimer> PortLatencyTimer(const std::string& portPath) {
    const std::optional<unsigned long> value = PortDeviceParameter(portPath, u"LatencyTimer");
    if (!value || *value < 1 || *value > 255)
        return std::nullopt;
    LatencyTimer timer;
    timer.file = "the driver's advanced settings of " + portPath;
    timer.milliseconds = static_cast<int>(*value);
    timer.writable = false;
    return timer;
}

LowLatencyGuard::LowLatencyGuard(const std::string& portPath) {
    const std::optional<LatencyTimer> timer = PortLatencyTimer(portPath);
    if (!timer)
        return;
    file_ = timer->file;
    previous_ = timer->milliseconds;
    outcome_ = previous_ <= kLowLatencyMs ? Outcome::AlreadyLow : Outcome::NotWritable;
}

LowLatencyGuard::~LowLatencyGuard() = default;

std::u16string LowLatencyGuard::Note() const {
    if (outcome_ != Outcome::NotWritable)
        return {};
    return u"The adapter holds received bytes for " + Utf8ToUtf16(std::to_string(previous_)) +
           u" ms; at 1 ms this transfer would run at about " +
           Utf8ToUtf16(ShareText(BlockTransferShare(kLowLatencyMs))) +
           u" of the line rate instead of " +
           Utf8ToUtf16(ShareText(BlockTransferShare(previous_))) +
           u". Set the latency timer to 1 ms in the Device Manager: the port's Properties, Port "
           u"Settings, Advanced (administrators only; the port is opened anew afterwards).";
}

}  // namespace zoptra

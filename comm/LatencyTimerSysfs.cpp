// The latency timer of a USB adapter as sysfs shows it (Linux): FTDI's latency_timer file.
#include "comm/LatencyTimer.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "comm/PortPaths.h"
#include "comm/SystemRoot.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

constexpr int kLowLatencyMs = 1;

// The attribute itself, never what a link in its place points to, and on the real system only a
// file of sysfs: the write runs as root when root runs a transfer, and must not reach any other
// file. Under a test's system root the attribute is a plain file of the fake tree.
bool IsTimerAttribute(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    struct statfs fs {};
    return !SystemRoot().empty() ||
           (::fstatfs(fd, &fs) == 0 && fs.f_type == static_cast<decltype(fs.f_type)>(SYSFS_MAGIC));
}

// A sysfs attribute is a few bytes; anything that is not a number from 1 to 255 is no timer.
std::optional<int> ReadTimerFile(const std::string& rooted) {
    const int fd = ::open(rooted.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0 || !IsTimerAttribute(fd)) {
        if (fd >= 0)
            ::close(fd);
        return std::nullopt;
    }
    std::array<char, 16> text{};
    const ssize_t n = ::read(fd, text.data(), text.size() - 1);
    ::close(fd);
    if (n <= 0)
        return std::nullopt;
    int value = 0;
    int digits = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9' && digits < 4; ++i, ++digits)
        value = value * 10 + (text[i] - '0');
    if (digits == 0 || value < 1 || value > 255)
        return std::nullopt;
    return value;
}

bool WriteTimerFile(const std::string& rooted, int value) {
    const int fd = ::open(rooted.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return false;
    if (!IsTimerAttribute(fd)) {
        ::close(fd);
        return false;
    }
    (void)::ftruncate(fd, 0);  // a plain file of a fake tree; sysfs takes the value as it comes
    const std::string text = std::to_string(value) + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && written;
}

std::string TimerFileOf(const std::string& portPath) {
    return "/sys/class/tty/" + TtyNameOf(portPath) + "/device/latency_timer";
}

}  // namespace

std::optional<LatencyTimer> PortLatencyTimer(const std::string& portPath) {
    if (TtyNameOf(portPath).empty())
        return std::nullopt;
    LatencyTimer timer;
    timer.file = TimerFileOf(portPath);
    const std::string rooted = Rooted(timer.file);
    const std::optional<int> value = ReadTimerFile(rooted);
    if (!value)
        return std::nullopt;
    timer.milliseconds = *value;
    timer.writable = ::access(rooted.c_str(), W_OK) == 0;
    return timer;
}

LowLatencyGuard::LowLatencyGuard(const std::string& portPath) {
    const std::optional<LatencyTimer> timer = PortLatencyTimer(portPath);
    if (!timer)
        return;
    file_ = timer->file;
    previous_ = timer->milliseconds;
    if (previous_ <= kLowLatencyMs) {
        outcome_ = Outcome::AlreadyLow;
        return;
    }
    outcome_ =
        WriteTimerFile(Rooted(file_), kLowLatencyMs) ? Outcome::Lowered : Outcome::NotWritable;
}

LowLatencyGuard::~LowLatencyGuard() {
    if (outcome_ == Outcome::Lowered)
        (void)WriteTimerFile(Rooted(file_), previous_);  // a pulled adapter has nothing to restore
}

std::u16string LowLatencyGuard::Note() const {
    if (outcome_ != Outcome::NotWritable)
        return {};
    return u"The adapter holds received bytes for " + Utf8ToUtf16(std::to_string(previous_)) +
           u" ms (" + Utf8ToUtf16(file_) + u"); at 1 ms this transfer would run at about " +
           Utf8ToUtf16(ShareText(BlockTransferShare(kLowLatencyMs))) +
           u" of the line rate instead of " +
           Utf8ToUtf16(ShareText(BlockTransferShare(previous_))) + u". The udev rule " +
           Utf8ToUtf16(std::string(kLatencyRuleName)) +
           u" that comes with Zoptra lets every user lower it (see docs/serial-ports.md).";
}

}  // namespace zoptra

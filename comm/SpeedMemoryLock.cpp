#include "comm/SpeedMemoryLock.h"

#include <optional>
#include <system_error>

#include "core/Clock.h"

namespace zoptra {
namespace {

constexpr auto kLockPause = std::chrono::milliseconds(10);

// When the file was last replaced; none while it is missing.
std::optional<std::filesystem::file_time_type> LastChange(const std::filesystem::path& file) {
    std::error_code ec;
    const auto when = std::filesystem::last_write_time(file, ec);
    if (ec)
        return std::nullopt;
    return when;
}

}  // namespace

std::shared_ptr<void> LockSpeedMemory(const std::filesystem::path& file) {
    std::shared_ptr<void> lock = OpenSpeedMemoryLock(file);
    if (!lock)
        return nullptr;
    Clock& clock = ActiveClock();
    const Clock::time_point began = clock.Now();
    Clock::time_point lastMove = began;
    std::optional<std::filesystem::file_time_type> seen = LastChange(file);
    for (;;) {
        const LockTry got = TryLockSpeedMemory(lock.get());
        if (got == LockTry::Taken)
            return lock;
        if (got == LockTry::Failed)
            return nullptr;
        const Clock::time_point now = clock.Now();
        const auto changed = LastChange(file);
        if (changed != seen) {
            seen = changed;
            lastMove = now;
        }
        if (now - lastMove >= kSpeedMemoryPatience || now - began >= kLongestSpeedMemoryWait)
            return nullptr;
        SleepFor(kLockPause);
    }
}

}  // namespace zoptra

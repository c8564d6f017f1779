#include "engine/FileSender.h"

#include <chrono>
#include <string_view>

#include "core/Clock.h"
#include "engine/DisplayLine.h"

namespace zoptra {

FileSender::FileSender(DisplayLine& line, std::string_view data, std::uint16_t crc,
                       std::int32_t lineBaud, Callbacks callbacks)
    : line_(line), data_(data), crc_(crc), lineBaud_(lineBaud), callbacks_(std::move(callbacks)) {}

FileSender::~FileSender() {
    Stop();
}

void FileSender::Start() {
    if (!thread_.joinable()) {
        thread_ = std::thread([this] {
            const FileOutcome outcome = SendWholeFile();
            callbacks_.finished(outcome);
        });
    }
}

void FileSender::Stop() {
    stop_ = true;
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

bool FileSender::WaitForTheWire(Clock::time_point start) {
    if (lineBaud_ <= 0) {
        return !stop_;
    }
    const auto wireTime = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(data_.size()) * 10.0 / lineBaud_));
    const Clock::time_point carried = start + wireTime;
    // In short slices: a stop is seen at once, and so is a report that arrives early (a line
    // faster than its nominal speed, such as a pseudo-terminal).
    for (;;) {
        if (stop_) {
            return false;
        }
        const Clock::time_point now = ActiveClock().Now();
        if (now >= carried ||
            line_.WaitReadable(Clock::duration::zero()) != PortWaitResult::TimedOut) {
            return true;
        }
        SleepFor(std::min<Clock::duration>(carried - now, kWireSlice));
    }
}

FileOutcome FileSender::SendWholeFile() {
    const std::string_view data = data_;
    const std::size_t pieces = data.size() / 256 + 1;
    const Clock::time_point start = ActiveClock().Now();
    start_ = start.time_since_epoch().count();
    for (std::size_t k = 0; k < pieces; ++k) {
        if (stop_) {
            return FileOutcome::Stopped;
        }
        const std::string_view piece = data.substr(std::min(data.size(), k * 256), 256);
        // A write that fails is not looked at (the CRC report judges the file), unless the line
        // is gone, which no later piece can mend.
        const bool written = static_cast<bool>(line_.Write(piece));
        written_ += piece.size();
        if (!written && line_.IsHungUp()) {
            return FileOutcome::LineClosed;
        }
        callbacks_.step(static_cast<int>(k + 1));
    }
    if (!WaitForTheWire(start)) {
        return FileOutcome::Stopped;
    }
    SleepFor(std::chrono::milliseconds(500));
    if (stop_) {
        return FileOutcome::Stopped;
    }
    if (line_.WaitCrcReport(std::to_string(crc_))) {
        return FileOutcome::Confirmed;
    }
    return line_.IsHungUp() ? FileOutcome::LineClosed : FileOutcome::Failed;
}

}  // namespace zoptra

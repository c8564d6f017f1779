#include "tools/vdisplay/ArrivalSpeeds.h"

#include <algorithm>

namespace zoptra {

void ArrivalSpeeds::Note(const PtyLine& line) {
    const int unread = line.Unread();
    const std::size_t waiting = unread > 0 ? static_cast<std::size_t>(unread) : 0;
    if (waiting < total_) {
        // Fewer than counted: the tool flushed its output. What is left came at some speed
        // before now; the speed now is the best guess.
        runs_.clear();
        total_ = 0;
    }
    if (waiting == total_) {
        return;
    }
    const unsigned speed = line.Speed();
    if (!runs_.empty() && runs_.back().second == speed) {
        runs_.back().first += waiting - total_;
    } else {
        runs_.emplace_back(waiting - total_, speed);
    }
    total_ = waiting;
}

std::vector<std::pair<std::size_t, unsigned>> ArrivalSpeeds::Take(std::size_t bytes) {
    std::vector<std::pair<std::size_t, unsigned>> taken;
    while (bytes > 0 && !runs_.empty()) {
        auto& [count, speed] = runs_.front();
        const std::size_t n = std::min(count, bytes);
        taken.emplace_back(n, speed);
        count -= n;
        bytes -= n;
        total_ -= n;
        if (count == 0) {
            runs_.pop_front();
        }
    }
    return taken;
}

}  // namespace zoptra

// What a latency timer costs a block transfer, the same on every system.
#include <algorithm>
#include <array>
#include <cstdio>

#include "comm/LatencyTimer.h"

namespace zoptra {

double BlockTransferShare(int latencyMs) {
    // At 115200 baud a byte takes 10 / 115200 s: 256 data bytes 22.2 ms, the exchange of a
    // 16-byte request and its 274-byte answer 25.2 ms.
    constexpr double kByteMs = 10.0 * 1000.0 / 115200.0;
    return (256 * kByteMs) / (290 * kByteMs + std::max(latencyMs, 0));
}

std::string ShareText(double share) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%.2f", share);
    return text.data();
}

}  // namespace zoptra

#include "comm/WireTime.h"

#include <algorithm>

namespace zoptra {

std::chrono::nanoseconds WireTime(std::size_t bytes, long long baudRate) {
    const long long baud = std::max<long long>(baudRate, 50);
    return std::chrono::nanoseconds(static_cast<long long>(bytes) * 10LL * 1'000'000'000LL / baud);
}

}  // namespace zoptra

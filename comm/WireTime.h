#pragma once
// How long bytes take on the wire, the same for every port: what a port holds its speed for
// after the last write, before a speed change or a close.

#include <chrono>
#include <cstddef>

namespace zoptra {

// The time `bytes` take on an 8N1 line at baudRate (ten bit times a byte).
std::chrono::nanoseconds WireTime(std::size_t bytes, long long baudRate);

}  // namespace zoptra

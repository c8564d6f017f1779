#pragma once
// Small look-up and bit helpers.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zoptra {

// The first index 0..highIndex whose element equals text byte for byte, or -1.
// highIndex beyond the end of names is clamped to the last element.
int IndexOfText(std::span<const std::string_view> names, int highIndex, std::string_view text);
int IndexOfText(std::span<const std::string> names, int highIndex, std::string_view text);

// Bits count from 1 (least significant) to 8; other bit numbers read false and change nothing.
bool GetBit(std::uint8_t value, std::uint8_t bitNo);
void SetBit(std::uint8_t& value, std::uint8_t bitNo, bool on);

inline bool IntToBool(long long value) {
    return value != 0;
}

}  // namespace zoptra

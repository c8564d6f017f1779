#include "core/Bits.h"

#include <algorithm>

namespace zoptra {
namespace {

template <class Name>
int FirstEqual(std::span<const Name> names, int highIndex, std::string_view text) {
    const int last = std::min(highIndex, static_cast<int>(names.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        if (std::string_view(names[static_cast<std::size_t>(i)]) == text)
            return i;
    }
    return -1;
}

bool ValidBit(std::uint8_t bitNo) {
    return bitNo >= 1 && bitNo <= 8;
}

}  // namespace

int IndexOfText(std::span<const std::string_view> names, int highIndex, std::string_view text) {
    return FirstEqual(names, highIndex, text);
}

int IndexOfText(std::span<const std::string> names, int highIndex, std::string_view text) {
    return FirstEqual(names, highIndex, text);
}

bool GetBit(std::uint8_t value, std::uint8_t bitNo) {
    return ValidBit(bitNo) && ((value >> (bitNo - 1)) & 1u) != 0;
}

void SetBit(std::uint8_t& value, std::uint8_t bitNo, bool on) {
    if (!ValidBit(bitNo))
        return;
    const auto mask = static_cast<std::uint8_t>(1u << (bitNo - 1));
    value = on ? static_cast<std::uint8_t>(value | mask) : static_cast<std::uint8_t>(value & ~mask);
}

}  // namespace zoptra

#include "core/Hex.h"

#include <algorithm>

#include "core/Utf.h"

namespace zoptra {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// The value of a hex digit, or -1.
int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string UpperHex(std::uint32_t value) {
    std::string digits;
    do {
        digits.push_back(kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string LeftFill(std::string digits, std::size_t width) {
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::u16string NotAnInteger(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::u16string shown = Latin1ToText(text.substr(0, kShown));
    if (text.size() > kShown)
        shown += u"...";
    return u"'" + shown + u"' is not a valid integer value";
}

}  // namespace

Result<std::int32_t> HexStrToInt(std::string_view text) {
    if (text.empty())
        return Result<std::int32_t>::Fail(NotAnInteger(text));
    std::uint64_t value = 0;
    for (char c : text) {
        const int digit = DigitValue(c);
        if (digit < 0)
            return Result<std::int32_t>::Fail(NotAnInteger(text));
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFull)
            return Result<std::int32_t>::Fail(NotAnInteger(text));
    }
    return Result<std::int32_t>::Ok(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

std::string IntToHexLen(std::uint32_t value, std::uint8_t minDigits) {
    return LeftFill(UpperHex(value), std::min<std::size_t>(minDigits, 8));
}

std::string IntToHexBytes(std::int32_t value, int byteCount) {
    const std::size_t width = byteCount > 0 ? 2 * static_cast<std::size_t>(byteCount) : 0;
    return LeftFill(UpperHex(static_cast<std::uint32_t>(value)), width);
}

Result<std::int32_t> HexToInt(std::string_view text) {
    std::uint32_t value = 0;
    for (char c : text) {
        const int digit = DigitValue(c);
        if (digit < 0)
            return Result<std::int32_t>::Fail(std::u16string(kNotAHexString));
        value = value * 16u + static_cast<std::uint32_t>(digit);
    }
    return Result<std::int32_t>::Ok(static_cast<std::int32_t>(value));
}

Result<std::string> HexToBytes(std::string_view text) {
    std::string bytes;
    bytes.reserve((text.size() + 1) / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto piece = HexToInt(text.substr(i, 2));
        if (!piece)
            return Result<std::string>::Fail(piece.error());
        bytes.push_back(static_cast<char>(piece.value() & 0xFF));
    }
    return Result<std::string>::Ok(std::move(bytes));
}

std::string HexTextToBytes(std::string_view text) {
    std::string bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        const int high = DigitValue(text[i]);
        if (high < 0) {
            ++i;
            continue;
        }
        const int low = i + 1 < text.size() ? DigitValue(text[i + 1]) : -1;
        bytes.push_back(static_cast<char>(low < 0 ? high : high * 16 + low));
        i += 2;
    }
    return bytes;
}

std::string BytesToHex(std::string_view data) {
    std::string hex;
    hex.reserve(2 * data.size());
    for (char c : data) {
        const auto b = static_cast<unsigned char>(c);
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0xF]);
    }
    return hex;
}

std::string BytesToHexSpaced(std::string_view data) {
    std::string hex;
    hex.reserve(3 * data.size());
    for (char c : data) {
        const auto b = static_cast<unsigned char>(c);
        if (!hex.empty())
            hex.push_back(' ');
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0xF]);
    }
    return hex;
}

}  // namespace zoptra

#pragma once
// Hexadecimal text <-> numbers and bytes. Digits produced here are always upper-case.
// The strict parsers report "Error: not a Hex String" as a failed Result, never by throwing.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace zoptra {

inline constexpr std::u16string_view kNotAHexString = u"Error: not a Hex String";

// 1 to 8 hex digits (either case; leading zeros allowed while the value fits 32 bits); eight
// digits with the top bit set give a negative value. Anything else fails with
// "'<text>' is not a valid integer value" (used for length and block fields of frames).
Result<std::int32_t> HexStrToInt(std::string_view text);

// Upper-case digits, at least one, left-filled with "0" to minDigits (above 8 counts as 8).
std::string IntToHexLen(std::uint32_t value, std::uint8_t minDigits);

// Upper-case digits of value (negative values as eight digits of their two's complement),
// left-filled with "0" to 2 * byteCount digits. Nothing is cut.
std::string IntToHexBytes(std::int32_t value, int byteCount);

// Digits 0-9 A-F a-f, left to right, wrapping at 32 bits; empty gives 0.
// Any other character fails with kNotAHexString.
Result<std::int32_t> HexToInt(std::string_view text);

// Pieces of two characters from the start, the last piece of an odd text a single digit;
// each piece gives one byte. A non-digit fails with kNotAHexString.
Result<std::string> HexToBytes(std::string_view text);

// Lenient reader of typed text: non-digits are skipped; a digit followed by a digit forms one
// byte, a lone digit a byte of its own. Never fails; no digits give an empty result.
std::string HexTextToBytes(std::string_view text);

// Two upper-case digits per byte, nothing between them.
std::string BytesToHex(std::string_view data);

// Two upper-case digits per byte, pairs separated by one blank.
std::string BytesToHexSpaced(std::string_view data);

}  // namespace zoptra

#pragma once
// The character-range test: 32 consecutive codes shown as two lines of the display.

#include <string>

namespace zoptra {

// 41 bytes: 0B (cursor home), the sixteen codes from first, four blanks, the next sixteen
// codes, four blanks. first is one of 0x20, 0x40 ... 0xE0; any other value gives nothing.
std::string CharacterRangeBytes(int first);

}  // namespace zoptra

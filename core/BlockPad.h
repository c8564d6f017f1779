#pragma once
// The 16-byte block padding of the authentication cipher.

#include <string>
#include <string_view>

namespace zoptra {

// keepAsIs false: appends n bytes of value n, n = 16 - (length mod 16), so 1 to 16 bytes.
std::string PadBlock16(std::string_view data, bool keepAsIs);

// keepAsIs false: drops as many bytes as the last byte says (all when that is at least the
// length); the pad bytes are not verified. Empty input gives empty output.
std::string UnpadBlock16(std::string_view data, bool keepAsIs);

}  // namespace zoptra

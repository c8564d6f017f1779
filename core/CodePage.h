#pragma once
// Texts <-> bytes in a Windows code page, from tables generated at build time out of glibc iconv
// (core/CodePageTables.h), so every system the tool is built for gives the same bytes.
//
// Encoding: a character the page cannot hold becomes "?" (0x3F), one per character (a surrogate
// pair is one character). Decoding: a byte the page leaves undefined becomes a character that
// encodes back to the same byte, so bytes typed in hex survive a trip through a text box:
// U+00XX on a single-byte page that does not hold U+00XX itself, else the private-use U+F8XX
// (U+F880..U+F8FF, above the user-defined areas that the CJK pages map to private use).
// As on the original platform, an empty text encodes to one zero byte and empty bytes decode to
// the one character U+0000. A code page the tool does not know is a failed Result.

#include <optional>
#include <string>
#include <string_view>

#include "core/CodePageNames.h"
#include "core/Result.h"

namespace zoptra {

Result<std::string> WideToCodePage(std::u16string_view text, int codePage);
// The same, appending to lost each character of the text that became "?", in order.
Result<std::string> WideToCodePage(std::u16string_view text, int codePage, std::u16string* lost);
Result<std::u16string> CodePageToWide(std::string_view data, int codePage);

}  // namespace zoptra

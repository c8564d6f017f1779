#pragma once
// The code pages on glibc iconv: the tool's conversion rules (stand-ins, "?", one character at a
// time on the multi-byte pages) computed with iconv calls. The table generator reads the pages
// through it on the build machine; the core tests compare the generated tables with it.

#include <optional>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace zoptra::iconv_pages {

Result<std::string> IconvWideToCodePage(std::u16string_view text, int codePage,
                                        std::u16string* lost);
Result<std::u16string> IconvCodePageToWide(std::string_view data, int codePage);

// One piece converted alone from a fresh state (flushed): its characters, or nothing when iconv
// refuses it or cannot open the page.
std::optional<std::u16string> IconvDecodePiece(int codePage, std::string_view piece);
// One character (one or two UTF-16 units) alone: its bytes, or nothing.
std::optional<std::string> IconvEncodePiece(int codePage, std::u16string_view character);

}  // namespace zoptra::iconv_pages

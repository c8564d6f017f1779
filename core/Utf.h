#pragma once
// UTF-8 <-> UTF-16 for the places where texts meet the outside world (file names, stderr,
// environment, JSON parser). Broken sequences become U+FFFD; nothing is dropped silently.

#include <string>
#include <string_view>

namespace zoptra {

// The two halves of a UTF-16 pair, for the places that walk a text character by character.
inline bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view text);

// Each byte becomes the character U+00XX, and back. Characters above U+00FF become "?".
std::u16string Latin1ToText(std::string_view bytes);
std::string TextToLatin1(std::u16string_view text);

}  // namespace zoptra

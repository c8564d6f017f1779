#pragma once
// Padding and centring of texts and byte strings; a blank is character 32. Nothing is ever cut.

#include <string>
#include <string_view>

namespace zoptra {

// text followed by fill up to length characters; a text of that length or longer is unchanged.
std::u16string PadUnicodeText(std::u16string_view text, int length, char16_t fill = u' ');

// count fill characters followed by text; count <= 0 returns the text unchanged.
std::u16string IndentText(std::u16string_view text, int count, char16_t fill = u' ');

// The byte-string form of PadUnicodeText.
std::string PadText(std::string_view text, int length, char fill = ' ');

// Centres text in a field: (fieldLength - n) / 2 blanks (rounding toward zero), then padded
// with blanks to fieldLength. A text at least as long as the field is unchanged.
std::u16string CentreText(std::u16string_view text, int fieldLength = 20);

// The text with every ch removed.
std::u16string RemoveChar(std::u16string_view text, char16_t ch);

}  // namespace zoptra

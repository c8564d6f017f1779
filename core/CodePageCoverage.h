#pragma once
// Which characters of a text a code page cannot hold: the display shows each of them as "?".
// Found by the one conversion of CodePage.h, so a warning and the bytes sent never disagree.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace zoptra {

// The characters of the text that become "?" in the code page, each once, in the order they
// first appear (a surrogate pair is one character). Empty when the page holds the whole text.
Result<std::u16string> CharactersNotInCodePage(std::u16string_view text, int codePage);

// How many characters of the text become "?" in the code page, each time it occurs ("Добро" in
// CP437 is 5, though it has 4 distinct letters).
Result<std::size_t> CountCharactersNotInCodePage(std::u16string_view text, int codePage);

// A text cut into its characters (a surrogate pair stays together), and their number.
std::vector<std::u16string_view> CharactersOf(std::u16string_view text);
std::size_t CharacterCount(std::u16string_view text);

// The rows of the CodePages catalogue whose page holds the whole text, in catalogue order.
std::vector<int> CodePageRowsHolding(std::u16string_view text);

// "1 character becomes ?", "2 characters become ?".
std::u16string CharactersBecomeText(std::size_t count);

// The characters separated by blanks, for a tooltip or a warning ("λ €").
std::u16string CharacterList(std::u16string_view characters);

// The catalogue names of code-page rows separated by ", " ("CP737, WCP1253").
std::u16string CodePageRowNames(const std::vector<int>& rows);

}  // namespace zoptra

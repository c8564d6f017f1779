#pragma once
// What a code page does to a text, in the window's language: the welcome lines, the main text
// and the test tab's text say it the same way (context "CoverageTexts" of the translations).

#include <QString>
#include <cstddef>
#include <vector>

namespace zoptra {

// "1 character becomes ?", "5 characters become ?".
QString CharactersBecomeQuestionMarks(std::size_t count);

// "5 characters become ?: Д о б р" (the characters each once).
QString LostCharactersTip(std::size_t count, const std::u16string& lostOnce);

// The catalogue names of the code-page rows that hold a text ("CP866, WCP1251").
QString CodePageRowList(const std::vector<int>& rows);

}  // namespace zoptra

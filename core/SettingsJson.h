#pragma once
// The 21-member JSON form of TDisplayInfo: the built-in defaults, settings files and the
// display's configuration answer.
//
// The three text members carry their bytes one to one: in the JSON text each byte of
// wel_mess1, wel_mess2 and main_str is the character U+00XX. So a settings file's bytes are the
// JSON text with each character U+00XX stored as byte XX (SettingsTextToBytes), and reading
// goes the other way (SettingsBytesToText).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/DisplayInfo.h"
#include "core/Result.h"

namespace zoptra {

// The built-in default settings text, exactly (lines separated by LF, not indented).
std::u16string GetDefaultSettingsJson();

// Settings texts are small; longer inputs are refused.
inline constexpr std::size_t kMaxSettingsJsonLength = std::size_t{1024} * 1024;
// Objects and arrays nested deeper than this are refused.
inline constexpr int kMaxSettingsJsonDepth = 64;

inline constexpr std::u16string_view kGetSettingsError = u"Get Settings Error!";
inline constexpr std::u16string_view kParsingFailed = u"Parsing failed!";
inline constexpr std::u16string_view kLoadSettingsError = u"Load Settings Error!";

enum class SettingsReadError {
    None,
    Empty,        // the text was empty: "Get Settings Error!"
    TooLarge,     // over kMaxSettingsJsonLength characters: "Load Settings Error!"
    NotJson,      // not valid JSON, or nested too deeply: "Parsing failed!"
    NotAnObject,  // valid JSON but no object: an invalid-type text
    NotANumber,   // a numeric member whose value is no number: an invalid-type text naming it
};

// A numeric member as the text wrote it, before its field kept the low bits.
struct SettingsNumberRead {
    std::string_view member;
    std::int64_t value = 0;  // a number beyond 64 bits: the nearest 64-bit value
};

struct SettingsReadResult {
    SettingsReadError error = SettingsReadError::None;
    std::u16string errText;  // empty on success
    // The names of the members that set a field, in document order (on success).
    std::vector<std::string_view> membersRead = {};
    // The numeric members among them with their values as written, in the same order.
    std::vector<SettingsNumberRead> numbersRead = {};
    // NotJson: the line (from 1) at which the text stops being JSON, 0 when none is known (a
    // text nested too deeply).
    std::size_t errorLine = 0;
    bool ok() const { return error == SettingsReadError::None; }
};

// Reads a settings JSON text into info:
//  - an empty text fails with "Get Settings Error!"; a text over the size limit is refused;
//  - blanks and control characters at both ends are removed (the display's answer ends in NUL);
//  - invalid JSON fails with "Parsing failed!", and the line where it stops being JSON, and
//    leaves info unchanged;
//  - members are applied in document order; names are compared after trimming surrounding
//    white space, case counts; unknown members are ignored; a later duplicate wins;
//  - byte fields keep the low 8 bits of the number, pic_reg the low 16, colours the low 32;
//  - a numeric member that holds no number stops the reading with an error naming the member;
//    members before it keep their new values;
//  - a text member takes the text of a JSON string (each character U+00XX is byte XX, others go
//    through the system ANSI code page), of a number as written, or true/false/null.
// Fields without a member keep their values. The derived fields are not touched; see
// DeriveReadFields.
SettingsReadResult ReadSettingsJson(std::u16string_view text, TDisplayInfo& info);

// The settings-file form: "{", then one line per member with four blanks of indent,
// "\"name\": value", commas after all but the last; "}" last; CR LF between lines, none after
// the brace, no byte-order mark. As bytes ready to be written to the file.
std::string SettingsFileBytes(const TDisplayInfo& info);

// File bytes <-> JSON text, each byte being the character U+00XX.
std::u16string SettingsBytesToText(std::string_view bytes);
std::string SettingsTextToBytes(std::u16string_view text);

}  // namespace zoptra

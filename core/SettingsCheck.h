#pragma once
// Whether the members of a settings text hold what the display can take as they stand: texts
// without control characters (the display would take them as a command of its own) that fit
// their field, numbers within the range of their setting. zoptra-cli refuses a settings file
// with any problem before it sends anything; the window's Load Settings reports them with what
// it used instead.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DisplayInfo.h"
#include "core/SettingsJson.h"

namespace zoptra {

struct SettingsRange {
    std::int64_t low = 0;
    std::int64_t high = 0;
};

enum class SettingsProblemKind {
    ControlCharacter,  // a byte below 0x20, or 0x7F, in a text member
    TooLong,           // a text member with more characters than its field holds
    OutOfRange,        // a numeric member outside the range of its setting
};

struct SettingsProblem {
    SettingsProblemKind kind = SettingsProblemKind::OutOfRange;
    std::string_view member;  // the JSON member's name
    // OutOfRange: the number as the text holds it (beyond 64 bits: the nearest 64-bit value);
    // ControlCharacter: the byte; TooLong: the text's length in characters.
    std::int64_t value = 0;
    std::size_t position = 0;  // ControlCharacter: where the byte is in the text, from 1
    // OutOfRange: the member's range; TooLong: 0 to the field's width in characters.
    SettingsRange range;
    // OutOfRange: the value the record holds instead (the low bits of the number).
    std::int64_t stored = 0;
    // One line naming the member and what is wrong: "back_light is 99, out of its range 1 to 6".
    std::u16string text;
};

// The range of a numeric member's values that the display takes; none for a text member or a
// name that is no member.
std::optional<SettingsRange> RangeOfSettingsMember(std::string_view member);
// The width in characters of a text member's field (wel_mess1 20, wel_mess2 60, main_str 80);
// none for any other name.
std::optional<int> WidthOfSettingsText(std::string_view member);

// The problems of the members a settings text held (read: what ReadSettingsJson gave for it;
// info: the record it was read into). Numbers are judged as the text wrote them, before the
// record kept their low bits; of a member written twice, the value that counts. Texts are
// judged as bytes (positions count bytes) and their length in characters of the record's code
// page. In the order of the members in the text; empty when every member is fine or the
// reading failed.
std::vector<SettingsProblem> CheckSettingsMembers(const TDisplayInfo& info,
                                                  const SettingsReadResult& read);

}  // namespace zoptra

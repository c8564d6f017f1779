#pragma once
// One member of the settings record, by its name in the settings text: what the window's Load
// Settings needs to keep its own value of a member that a file holds out of range.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/DisplayInfo.h"

namespace zoptra {

// The number a numeric member holds in the record, in the units of the settings text (RGB565
// for the colours); none for a text member or a name that is no member.
std::optional<std::int64_t> SettingsMemberNumber(const TDisplayInfo& info, std::string_view member);

// Copies the member's field from one record to the other; false for a name that is no member.
bool CopySettingsMember(std::string_view member, const TDisplayInfo& from, TDisplayInfo& to);

}  // namespace zoptra

#pragma once
// Which built-in resource an item uses on the connected model.

#include <string>
#include <string_view>

#include "protocol/DisplayModels.h"  // the model rows (kDisplayModelCount)

namespace zoptra {

// Model rows 0 and 1 have a 480 x 272 panel, rows 2 to 6 an 800 x 480 panel.
bool IsLargePanelModel(int modelRow);

// A font row's resource for a model row: its Name followed by "_480x272" (model rows 0, 1) or
// "_800x480" (rows 2 to 6). Empty when the row is not a font row or the model row is out of
// range. The name may not exist ("CP437_40x40" and "CP936_GBK" have only the 800 x 480 one).
std::string FontResourceName(int itemRow, int modelRow);

inline constexpr std::string_view kBig5GbkResourceName = "BIG52GBK";

// The first seven characters of the model name after every "-" is removed:
// "TQ410--MKA" gives "TQ410MK", "TQ630-MK" gives "TQ630MK" (which the program does not hold).
std::string FirmwareResourceName(std::string_view modelName);
std::string FirmwareResourceName(std::u16string_view modelName);

// "img" followed by the slot number, for slots 73 to 86; empty for any other number.
std::string PlaceholderResourceName(int slot);

// The resource an item row uses on a model: the font rule, BIG52GBK, or the firmware rule.
// Empty for the picture rows and "system", which never come from a resource, and for bad rows.
std::string ItemResourceName(int itemRow, int modelRow, std::string_view modelName);

}  // namespace zoptra

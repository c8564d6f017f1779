#pragma once
// Reading the display's current settings back as its JSON text.

#include <string>

#include "comm/Line.h"

namespace zoptra {

// Sends 02 07 16 05 and collects the reply up to its final 00 byte (100 ms wait, 1296 ms
// limit). json: the whole reply, the final 00 included as U+0000, each byte as U+00XX; empty
// unless the exchange succeeded ("Get configuration: Time out !" or the open text).
// Opens if needed, closes after.
void LcdGetConfiguration(Line& line, std::u16string& errText, std::u16string& json);

}  // namespace zoptra

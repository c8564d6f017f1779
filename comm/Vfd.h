#pragma once
// untVFD: the display's direct commands (escape-style, no reply), sent through the line's handle
// of their own (Line::direct) that is opened and closed around each command. While the display
// protocol holds the same port, these fail with the open text of code 2.

#include <cstdint>
#include <string>
#include <string_view>

#include "comm/Line.h"

namespace zoptra {

// A text command sends at most this many bytes of its text.
inline constexpr std::size_t kVfdTextLimit = 40;

// Opens line.direct at the line's port and speed: 1 opened; 2 the name is empty (text of open
// code 2); 3 opening failed (text of the open code), in the line's language.
std::uint8_t VfdOpen(Line& line, std::u16string& errText);
bool VfdClose(Line& line);

// Each opens the port at the line's port and speed if needed, sends, closes after and returns
// the result of the write (open failures: false with the open text, nothing sent).
bool VfdSendText(Line& line, const std::string& text, std::u16string& errText);
bool VfdSendTextAt(Line& line, std::uint8_t row, std::uint8_t column, const std::string& text,
                   std::u16string& errText);
bool VfdClearDisplay(Line& line, std::uint8_t mode, std::u16string& errText);
bool VfdSetBrightness(Line& line, std::uint8_t level, std::u16string& errText);
bool VfdSelectCodePage(Line& line, std::uint8_t number, std::uint8_t form, std::u16string& errText);
bool VfdSelectInterChar(Line& line, std::uint8_t number, std::uint8_t form,
                        std::u16string& errText);
bool VfdRestart(Line& line, std::u16string& errText);
bool VfdFactoryReset(Line& line, std::u16string& errText);
// What the operator is asked before VfdFactoryReset.
inline constexpr std::u16string_view kFactoryResetQuestion =
    u"Are you sure you want to restore factory settings?";
bool VfdSendRaw(Line& line, const std::string& data, std::u16string& errText);

}  // namespace zoptra

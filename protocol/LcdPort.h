#pragma once
// The display port handle (Line::display) and the rule by which every display command gets the
// port open.
//
// Open if needed: when the line's display handle is null, LcdOpen(line); if that does not give
// kLcdOpened the command fails at once with its text and sends nothing.
// Closes after: LcdClose(line) before returning on every path, so a command always ends with the
// port closed, even when it was open before the command began.
// Only LcdOpen and LcdClose change the handle; the receive path waits and reads on it, the
// transfer jobs switch its speed.

#include <cstdint>
#include <string>

#include "comm/Line.h"

namespace zoptra {

// The text of every command that needs an open port and neither opens nor closes it.
inline constexpr std::u16string_view kSerialPortNotOpened = u"Serial Port Not Opened!";

// Open-result codes of LcdOpen, which opens the display handle at the line's port and speed. On
// kLcdOpened errText is not touched; otherwise it holds the open text in the line's language:
// that of CommOpen's kCommOpenFailed for an empty port name, that of CommOpen's own code when
// the opening failed. line.lastOpenFailure says why (None after an opening or an empty name).
inline constexpr std::uint8_t kLcdOpened = 1;
inline constexpr std::uint8_t kLcdNoPortName = 2;
inline constexpr std::uint8_t kLcdOpenFailed = 3;

std::uint8_t LcdOpen(Line& line, std::u16string& errText);

// Closes the display handle if it is open; always true.
bool LcdClose(Line& line);

}  // namespace zoptra

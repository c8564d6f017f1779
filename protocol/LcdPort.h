#pragma once
// The display port handle and the rule by which every display command gets the port open.
//
// Open if needed: when the handle is null, LcdOpen(CommPortName, CommBaudRate); if that does not
// give kLcdOpened the command fails at once with its text and sends nothing.
// Closes after: LcdClose() before returning on every path, so a command always ends with the
// port closed, even when it was open before the command began.

#include <cstdint>
#include <string>

#include "comm/PortOpener.h"
#include "comm/SerialPort.h"

namespace zoptra {

// The text of every command that needs an open port and neither opens nor closes it.
inline constexpr std::u16string_view kSerialPortNotOpened = u"Serial Port Not Opened!";

// Open-result codes of LcdOpen. On kLcdOpened errText is not touched; otherwise it holds the
// open text in SysLangID: that of CommOpen's kCommOpenFailed for an empty port name, that of
// CommOpen's own code when the opening failed.
inline constexpr std::uint8_t kLcdOpened = 1;
inline constexpr std::uint8_t kLcdNoPortName = 2;
inline constexpr std::uint8_t kLcdOpenFailed = 3;

std::uint8_t LcdOpen(const std::u16string& portName, std::int32_t baudRate,
                     std::u16string& errText);

// Why the last LcdOpen failed to open the port: None after an opening, and when no open was
// tried (an empty port name).
PortOpenFailure LcdLastOpenFailure();

// Closes the display port handle if it is open; always true.
bool LcdClose();

// The display port handle (null while closed). Only LcdOpen and LcdClose change it; the
// receive path waits and reads on it, the transfer jobs switch its speed.
CommHandle LcdHandle();

}  // namespace zoptra

#pragma once
// untVFD: the display's direct commands (escape-style, no reply), sent through a port handle of
// their own that is opened and closed around each command. While the display protocol holds the
// same port, these fail with the open text of code 2.

#include <cstdint>
#include <string>
#include <string_view>

#include "comm/SerialPort.h"

namespace zoptra {

// A text command sends at most this many bytes of its text.
inline constexpr std::size_t kVfdTextLimit = 40;

// 1 opened; 2 the name is empty (text of open code 2); 3 opening failed (text of the open code).
std::uint8_t VfdOpen(const std::string& portName, std::int32_t baudRate, std::u16string& errText);
bool VfdClose();

// The direct-command handle (null while closed).
CommHandle VfdHandle();

// Each opens the port at CommPortName / CommBaudRate if needed, sends, closes after and returns
// the result of the write (open failures: false with the open text, nothing sent).
bool VfdSendText(const std::string& text, std::u16string& errText);
bool VfdSendTextAt(std::uint8_t row, std::uint8_t column, const std::string& text,
                   std::u16string& errText);
bool VfdClearDisplay(std::uint8_t mode, std::u16string& errText);
bool VfdSetBrightness(std::uint8_t level, std::u16string& errText);
bool VfdSelectCodePage(std::uint8_t number, std::uint8_t form, std::u16string& errText);
bool VfdSelectInterChar(std::uint8_t number, std::uint8_t form, std::u16string& errText);
bool VfdRestart(std::u16string& errText);
bool VfdFactoryReset(std::u16string& errText);
// What the operator is asked before VfdFactoryReset.
inline constexpr std::u16string_view kFactoryResetQuestion =
    u"Are you sure you want to restore factory settings?";
bool VfdSendRaw(const std::string& data, std::u16string& errText);

}  // namespace zoptra

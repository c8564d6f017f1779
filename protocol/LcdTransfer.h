#pragma once
// The building blocks of file transfers. None opens or closes the port: with a null display
// port handle each fails with "Serial Port Not Opened!" and sends nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "comm/Line.h"

namespace zoptra {

// 02 10 + address + size (eight hex digits each); the display echoes the 10 bytes within
// 200 ms + 4320 ms. "Failed to read data", "Download service setup failed !",
// "Download service setup failed : Time out !", or the text of the write.
bool LcdStartDownload(Line& line, std::string_view addressHex, std::string_view sizeHex,
                      std::u16string& errText);

// Answers a type-0 request: blockField is bytes 13-16 of the request; the block (at most 256
// bytes) is filled up with 00 to 256 bytes. Always true once the port is open.
bool LcdSendBlock(Line& line, std::string_view blockField, std::string_view block,
                  std::u16string& errText);

// 02 07 05 01 name "," size "," crc 0A; the display answers at least 3 bytes beginning "OK"
// within 50 ms + 864 ms. The input queue is emptied afterwards.
bool LcdMakeFile(Line& line, std::string_view fileName, std::string_view sizeDecimal,
                 std::string_view crcDecimal, std::u16string& errText);

// The display's CRC report (decimal digits, 0A) within 259.2 ms, compared as text.
bool LcdWaitCrcReport(Line& line, std::string_view expectedDecimal, std::u16string& errText);

// 02 07 04 + baud rate as four bytes; the display switches at once. Always true once open.
bool LcdSetLinkSpeed(Line& line, std::int32_t baudRate, std::u16string& errText);

// Wake-ups 07 07 07 07 until the display answers "A" (other bytes before it are skipped), at
// most 8640 ms: "Upgrade Failed: Time out 1!".
bool LcdWaitUpgradeReady(Line& line, std::u16string& errText);

}  // namespace zoptra

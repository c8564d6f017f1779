#pragma once
// Every message the PC sends to the display, as pure functions: parameters in, exact bytes out.
// Numbers of more than one byte go most significant byte first; colours as red, green, blue.

#include <cstdint>
#include <string>
#include <string_view>

namespace zoptra::msg {

// Discovery and read-back.
std::string Identify();           // 02 07 16 01
std::string FirmwareVersion();    // 02 07 16 02
std::string ReadConfiguration();  // 02 07 16 05

// Setting commands. An area other than 2, 3, 4 gives an empty message.
std::string TextColor(std::uint8_t area, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
std::string BackColor(std::uint8_t area, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
std::string TitleMode(std::uint8_t mode);           // 02 07 mode
std::string MainTextLines(std::uint8_t lineMode);   // 02 07 14 n
std::string MainText(std::string_view text);        // 02 07 18 text
std::string ShowPicture(std::uint8_t picture);      // 02 07 1A n
std::string PlaySelection(std::int32_t mask);       // 02 07 28 hi lo
std::string StandbySeconds(std::int32_t seconds);   // 02 07 1C n
std::string IntervalSeconds(std::int32_t seconds);  // 02 07 1B n
std::string QrCode(std::uint8_t alignment, std::uint8_t second, std::string_view text);
std::string QrCodeAt(std::uint8_t alignment, std::uint8_t picture, std::string_view text);
std::string QrPictureStart(std::uint8_t alignment, std::uint8_t second);  // 02 07 19 a s
std::string QrPictureEnd();                                               // 02 07 19 00
std::string FormatStorage();                                              // 02 07 05 00
std::string CommandMode(std::int32_t index);                              // 02 43 decimal digits
std::string DisplayBaudRate(std::int32_t index);                          // 02 42 decimal digits
std::string WelcomeLine1(std::string_view text);                          // 02 07 16 06 text 00
std::string WelcomeLine2(std::string_view text);                          // 02 07 16 07 text 00
std::string WelcomeScroll(std::uint8_t flags);                            // 02 07 16 09 f

// Authentication: 02 07 13 followed by the 32 sealed bytes.
std::string Authentication(std::string_view sealed);

// Transfers.
std::string StartDownload(std::uint32_t address, std::uint32_t size);  // 02 10 a3..a0 s3..s0
std::string StartBlockDownload();                                      // 02 07 27 27 27
std::string MakeFile(std::string_view fileName, std::string_view sizeDecimal,
                     std::string_view crcDecimal);  // 02 07 05 01 name , size , crc 0A
std::string LinkSpeed(std::int32_t baudRate);       // 02 07 04 b3 b2 b1 b0
std::string UpgradeWakeUp();                        // 07 07 07 07

// An ACT frame: "ACT=" type ",L=" three hex digits of the payload length "," the four bytes
// of field, the payload, CRC-16 of all that high byte first. field must hold 4 bytes.
std::string ActFrame(char type, std::string_view field, std::string_view payload);
// The four bytes of a 32-bit number, most significant first.
std::string Be32(std::uint32_t value);
// The answer to a block request: type 0, the request's field, the block filled to 256 bytes.
std::string BlockAnswer(std::string_view blockField, std::string_view block);
// The announcement of a firmware image: type 1, its size, its CRC-16 as payload.
std::string FirmwareAnnouncement(std::uint32_t imageSize, std::uint16_t imageCrc);

}  // namespace zoptra::msg

#pragma once
// The display's setting commands. Each opens if needed and closes after (LcdSendQrPicture
// excepted) and returns true with "OK" or false with its text.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "comm/Line.h"
#include "core/DisplayInfo.h"  // the header modes kTitleShows*

namespace zoptra {

// Area codes.
inline constexpr std::uint8_t kAreaHeader = 2;
inline constexpr std::uint8_t kAreaMainText = 3;
inline constexpr std::uint8_t kAreaFooter = 4;

// With an echo (500 ms wait, 1728 ms limit; main text lines: one read after 500 ms).
bool LcdSetTextColor(Line& line, std::uint8_t area, std::uint8_t red, std::uint8_t green,
                     std::uint8_t blue, std::u16string& errText);
bool LcdSetBackColor(Line& line, std::uint8_t area, std::uint8_t red, std::uint8_t green,
                     std::uint8_t blue, std::u16string& errText);
bool LcdSetTitleMode(Line& line, std::uint8_t mode, std::u16string& errText);
bool LcdSetMainTextLines(Line& line, std::uint8_t lineMode, std::u16string& errText);

// Without a reply: the result and text of the write.
bool LcdShowPicture(Line& line, std::uint8_t picture, std::u16string& errText);
bool LcdSetMainText(Line& line, const std::string& text, std::u16string& errText);
bool LcdSetPlaySelection(Line& line, std::int32_t mask, std::u16string& errText);
bool LcdSetStandbySeconds(Line& line, std::int32_t seconds, std::u16string& errText);
bool LcdSetIntervalSeconds(Line& line, std::int32_t seconds, std::u16string& errText);
bool LcdShowQrCode(Line& line, std::uint8_t alignment, std::uint8_t second, const std::string& text,
                   std::u16string& errText);
bool LcdShowQrCodeAt(Line& line, std::uint8_t alignment, std::uint8_t picture,
                     const std::string& text, std::u16string& errText);
bool LcdFormatStorage(Line& line, std::u16string& errText);
// What the operator is asked before LcdFormatStorage.
inline constexpr std::u16string_view kFormatQuestion =
    u"Are you sure you want to format the storage?";
bool LcdSetCommandMode(Line& line, std::int32_t index, std::u16string& errText);
bool LcdSetBaudRate(Line& line, std::int32_t index, std::u16string& errText);
bool LcdSetWelcomeLine1(Line& line, const std::string& text, std::u16string& errText);
bool LcdSetWelcomeLine2(Line& line, const std::string& text, std::u16string& errText);
bool LcdSetWelcomeScroll(Line& line, std::uint8_t flags, std::u16string& errText);

// Result codes of LcdSendQrPicture.
inline constexpr std::uint8_t kQrDone = 0x00;
inline constexpr std::uint8_t kQrNoFile = 0x15;
inline constexpr std::uint8_t kQrPortClosed = 0x0D;
inline constexpr std::uint8_t kQrNoBitmap = 0x13;
inline constexpr std::uint8_t kQrStartFailed = 0x10;
inline constexpr std::uint8_t kQrEndFailed = 0x12;

// Turns a picture file into its one-bit bitmap of width x height (imaging's
// PictureToMonoBitmap); empty when the picture gives none.
using MonoBitmapLoader =
    std::function<std::string(const std::u16string& fileName, int width, int height)>;

// Sends the picture file as a 192 x 192 one-bit bitmap for the QR area: start command, 256-byte
// pieces, end command. Neither opens nor closes: the caller opens the port and switches the
// link to 115200 baud before.
std::uint8_t LcdSendQrPicture(Line& line, const std::u16string& fileName, std::uint8_t alignment,
                              std::uint8_t second, const MonoBitmapLoader& toMonoBitmap);

}  // namespace zoptra

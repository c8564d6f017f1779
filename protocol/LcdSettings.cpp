#include "protocol/LcdSettings.h"

#include <filesystem>
#include <system_error>

#include "comm/Comm.h"
#include "core/Log.h"
#include "core/PathText.h"
#include "core/Utf.h"
#include "protocol/LcdPort.h"
#include "protocol/Messages.h"
#include "protocol/detail/Exchange.h"

namespace zoptra {
namespace {

using namespace detail;

// Send, wait 500 ms, collect until the reply is as long as the command (100 ms apart, limit
// 1728 ms), and compare.
bool EchoExchange(Line& line, const std::string& command, std::u16string_view wrongText,
                  std::u16string_view timeOutText, std::u16string& errText) {
    if (!OpenIfNeeded(line, errText))
        return false;
    CloseAfter closeAfter(line);
    if (command.empty()) {  // an area the display does not have
        errText = wrongText;
        return false;
    }
    const ExchangeRule rule{
        .command = command,
        .settle = milliseconds(500),
        .limit = kLimit1728ms,
        .pause = milliseconds(100),
        .hangUpEnds = true,
        .complete = [&](const std::string& reply) { return reply.size() >= command.size(); },
    };
    std::string reply;
    if (RunExchange(line.display, rule, reply, errText) != ExchangeEnd::Complete) {
        errText = timeOutText;
        return false;
    }
    const bool good = reply == command;
    errText = good ? std::u16string(u"OK") : std::u16string(wrongText);
    return good;
}

// Open if needed, send, close after; the result and text of the write.
bool SendOnly(Line& line, const std::string& command, std::u16string& errText) {
    if (!OpenIfNeeded(line, errText))
        return false;
    CloseAfter closeAfter(line);
    return CommWrite(line.display, command, errText);
}

// Indices travel as decimal digits; a negative index (nothing selected) has none.
bool SendIndexCommand(Line& line, std::int32_t index, const std::string& command,
                      std::u16string& errText) {
    if (index < 0) {
        errText = u"Invalid index !";
        return false;
    }
    return SendOnly(line, command, errText);
}

}  // namespace

bool LcdSetTextColor(Line& line, std::uint8_t area, std::uint8_t red, std::uint8_t green,
                     std::uint8_t blue, std::u16string& errText) {
    return EchoExchange(line, msg::TextColor(area, red, green, blue), u"Set TextColor Error!",
                        u"Set TextColor Error : Time out !", errText);
}

bool LcdSetBackColor(Line& line, std::uint8_t area, std::uint8_t red, std::uint8_t green,
                     std::uint8_t blue, std::u16string& errText) {
    return EchoExchange(line, msg::BackColor(area, red, green, blue), u"Set BackgroudColor Error!",
                        u"Set BackgroudColor Error : Time out !", errText);
}

bool LcdSetTitleMode(Line& line, std::uint8_t mode, std::u16string& errText) {
    return EchoExchange(line, msg::TitleMode(mode), u"Set Title mode Error!",
                        u"Set Title mode Error : Time out !", errText);
}

bool LcdSetMainTextLines(Line& line, std::uint8_t lineMode, std::u16string& errText) {
    if (!OpenIfNeeded(line, errText))
        return false;
    CloseAfter closeAfter(line);
    const std::string command = msg::MainTextLines(lineMode);
    // One read after the wait: the echo has come by then, or none comes.
    const ExchangeRule rule{
        .command = command,
        .settle = milliseconds(500),
        .emptyReadEnds = true,
        .complete = [](const std::string&) { return true; },
    };
    std::string reply;
    if (RunExchange(line.display, rule, reply, errText) != ExchangeEnd::Complete) {
        errText = u"Set Main Text Lines Error!";
        return false;
    }
    const bool good = reply == command;
    errText = good ? u"OK" : u"Set Main Text Lines Error!";
    return good;
}

bool LcdShowPicture(Line& line, std::uint8_t picture, std::u16string& errText) {
    return SendOnly(line, msg::ShowPicture(picture), errText);
}

bool LcdSetMainText(Line& line, const std::string& text, std::u16string& errText) {
    return SendOnly(line, msg::MainText(text), errText);
}

bool LcdSetPlaySelection(Line& line, std::int32_t mask, std::u16string& errText) {
    return SendOnly(line, msg::PlaySelection(mask), errText);
}

bool LcdSetStandbySeconds(Line& line, std::int32_t seconds, std::u16string& errText) {
    return SendOnly(line, msg::StandbySeconds(seconds), errText);
}

bool LcdSetIntervalSeconds(Line& line, std::int32_t seconds, std::u16string& errText) {
    return SendOnly(line, msg::IntervalSeconds(seconds), errText);
}

bool LcdShowQrCode(Line& line, std::uint8_t alignment, std::uint8_t second, const std::string& text,
                   std::u16string& errText) {
    return SendOnly(line, msg::QrCode(alignment, second, text), errText);
}

bool LcdShowQrCodeAt(Line& line, std::uint8_t alignment, std::uint8_t picture,
                     const std::string& text, std::u16string& errText) {
    return SendOnly(line, msg::QrCodeAt(alignment, picture, text), errText);
}

bool LcdFormatStorage(Line& line, std::u16string& errText) {
    return SendOnly(line, msg::FormatStorage(), errText);
}

bool LcdSetCommandMode(Line& line, std::int32_t index, std::u16string& errText) {
    return SendIndexCommand(line, index, msg::CommandMode(index), errText);
}

bool LcdSetBaudRate(Line& line, std::int32_t index, std::u16string& errText) {
    return SendIndexCommand(line, index, msg::DisplayBaudRate(index), errText);
}

bool LcdSetWelcomeLine1(Line& line, const std::string& text, std::u16string& errText) {
    return SendOnly(line, msg::WelcomeLine1(text), errText);
}

bool LcdSetWelcomeLine2(Line& line, const std::string& text, std::u16string& errText) {
    return SendOnly(line, msg::WelcomeLine2(text), errText);
}

bool LcdSetWelcomeScroll(Line& line, std::uint8_t flags, std::u16string& errText) {
    return SendOnly(line, msg::WelcomeScroll(flags), errText);
}

std::uint8_t LcdSendQrPicture(Line& line, const std::u16string& fileName, std::uint8_t alignment,
                              std::uint8_t second, const MonoBitmapLoader& toMonoBitmap) {
    std::error_code ec;
    if (!std::filesystem::exists(PathFromText(fileName), ec))
        return kQrNoFile;
    const CommHandle port = line.display;
    if (port == nullptr)
        return kQrPortClosed;
    std::string bitmap;
    try {
        if (toMonoBitmap)
            bitmap = toMonoBitmap(fileName, 192, 192);
    } catch (...) {  // a picture that cannot be loaded gives no bitmap
        bitmap.clear();
    }
    if (bitmap.empty())
        return kQrNoBitmap;

    std::u16string errText;
    SleepFor(milliseconds(100));
    if (!CommWrite(port, msg::QrPictureStart(alignment, second), errText))
        return kQrStartFailed;
    SleepFor(milliseconds(100));
    // (length div 256) + 1 pieces: a length that is a multiple of 256 ends with an empty piece.
    for (std::size_t k = 0; k <= bitmap.size() / 256; ++k) {
        CommWrite(port, std::string_view(bitmap).substr(k * 256, 256), errText);
    }
    SleepFor(milliseconds(100));
    if (!CommWrite(port, msg::QrPictureEnd(), errText))
        return kQrEndFailed;
    SleepFor(milliseconds(1000));
    return kQrDone;
}

}  // namespace zoptra

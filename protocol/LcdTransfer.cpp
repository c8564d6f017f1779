#include "protocol/LcdTransfer.h"

#include <cstdint>
#include <optional>

#include "comm/Comm.h"
#include "core/Hex.h"
#include "core/Log.h"
#include "protocol/LcdPort.h"
#include "protocol/Messages.h"
#include "protocol/detail/Exchange.h"

namespace zoptra {
namespace {

using namespace detail;

// The display port handle, or null with "Serial Port Not Opened!".
CommHandle OpenPortOr(Line& line, std::u16string& errText) {
    const CommHandle port = line.display;
    if (port == nullptr)
        errText = kSerialPortNotOpened;
    return port;
}

// The number that eight hex digits spell, or nothing for any other text.
std::optional<std::uint32_t> Hex32(std::string_view hex) {
    if (hex.size() != 8)
        return std::nullopt;
    const Result<std::string> bytes = HexToBytes(hex);
    if (!bytes || bytes->size() != 4)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char byte : *bytes)
        value = (value << 8) | static_cast<std::uint8_t>(byte);
    return value;
}

}  // namespace

bool LcdStartDownload(Line& line, std::string_view addressHex, std::string_view sizeHex,
                      std::u16string& errText) {
    const CommHandle port = OpenPortOr(line, errText);
    if (port == nullptr)
        return false;
    const std::optional<std::uint32_t> address = Hex32(addressHex);
    const std::optional<std::uint32_t> size = Hex32(sizeHex);
    if (!address || !size) {
        errText = kNotAHexString;
        return false;
    }
    const std::string command = msg::StartDownload(*address, *size);
    const ExchangeRule rule{
        .command = command,
        .writeFailureEnds = true,
        .settle = milliseconds(200),
        .limit = kLimit4320ms,
        .pause = milliseconds(100),
        .emptyReadEnds = true,  // the echo must have begun within the waits
        .complete = [&](const std::string& reply) { return reply.size() >= command.size(); },
    };
    std::string reply;
    switch (RunExchange(port, rule, reply, errText)) {
        case ExchangeEnd::Complete:
            break;
        case ExchangeEnd::Late:
            errText = u"Download service setup failed : Time out !";
            return false;
        default:
            return false;  // the write's or the read's text
    }
    const bool good = reply == command;
    errText = good ? u"OK" : u"Download service setup failed !";
    return good;
}

bool LcdSendBlock(Line& line, std::string_view blockField, std::string_view block,
                  std::u16string& errText) {
    const CommHandle port = OpenPortOr(line, errText);
    if (port == nullptr)
        return false;
    const std::string frame = msg::BlockAnswer(blockField, block);
    std::u16string writeText;
    CommWrite(port, frame, writeText);  // a lost frame shows as the transfer watchdog
    LogSent(frame);
    errText = u"OK";
    return true;
}

bool LcdMakeFile(Line& line, std::string_view fileName, std::string_view sizeDecimal,
                 std::string_view crcDecimal, std::u16string& errText) {
    const CommHandle port = OpenPortOr(line, errText);
    if (port == nullptr)
        return false;
    const std::string command = msg::MakeFile(fileName, sizeDecimal, crcDecimal);
    const ExchangeRule rule{
        .command = command,
        .writeFailureEnds = true,
        .settle = milliseconds(50),
        .limit = kLimit864ms,
        .pause = milliseconds(50),
        .hangUpEnds = true,
        .complete = [](const std::string& reply) { return reply.size() >= 3; },
    };
    std::string reply;
    const ExchangeEnd end = RunExchange(port, rule, reply, errText);
    if (end == ExchangeEnd::WriteFailed)
        return false;
    CommPurgeInput(port);
    if (end != ExchangeEnd::Complete) {
        errText = u"Make File failed : Time out !";
        return false;
    }
    const bool good = reply.compare(0, 2, "OK") == 0;
    errText = good ? u"OK" : u"Make Flie failed !";
    return good;
}

bool LcdWaitCrcReport(Line& line, std::string_view expectedDecimal, std::u16string& errText) {
    const CommHandle port = OpenPortOr(line, errText);
    if (port == nullptr)
        return false;
    const ExchangeRule rule{
        .command = {},  // nothing written: the display reports once the file is in
        .limit = kLimit259_2ms,
        .pause = milliseconds(100),
        .emptyReadEnds = true,
        .cap = kCrcReportCap,
        .complete = [](const std::string& reply) { return reply.back() == '\n'; },
    };
    std::string reply;
    switch (RunExchange(port, rule, reply, errText)) {
        case ExchangeEnd::Complete:
            break;
        case ExchangeEnd::Late:
            errText = u"Download failed : Time out !";
            return false;
        default:
            return false;  // "Failed to read data"
    }
    const bool good = std::string_view(reply).substr(0, reply.size() - 1) == expectedDecimal;
    errText = good ? u"OK" : u"Download failed : Crc";
    return good;
}

bool LcdSetLinkSpeed(Line& line, std::int32_t baudRate, std::u16string& errText) {
    const CommHandle port = OpenPortOr(line, errText);
    if (port == nullptr)
        return false;
    const std::string command = msg::LinkSpeed(baudRate);
    std::u16string writeText;
    CommWrite(port, command, writeText);
    LogSent(command);
    errText = u"OK";
    return true;
}

bool LcdWaitUpgradeReady(Line& line, std::u16string& errText) {
    const CommHandle port = OpenPortOr(line, errText);
    if (port == nullptr)
        return false;
    constexpr std::u16string_view kUpgradeTimeOut = u"Upgrade Failed: Time out 1!";
    const std::string wakeUp = msg::UpgradeWakeUp();
    const Clock::time_point start = ActiveClock().Now();
    std::string reply;
    for (;;) {
        std::u16string ignored;
        CommWrite(port, wakeUp, ignored);
        // Read only while the buffer is short: a display that floods junk cannot grow it.
        if (reply.size() < kUpgradeReplyCap)
            ReadMore(port, reply, ignored);
        if (reply.empty()) {
            SleepFor(milliseconds(100));
            if (Late(start, kLimit8640ms) || CommIsHungUp(port)) {
                errText = kUpgradeTimeOut;
                return false;
            }
            continue;
        }
        if (reply.front() == 'A') {
            errText = u"OK";
            return true;
        }
        reply.erase(0, 1);
        // Junk that never stops still ends at the limit.
        if (Late(start, kLimit8640ms) || CommIsHungUp(port)) {
            errText = kUpgradeTimeOut;
            return false;
        }
    }
}

}  // namespace zoptra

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
    if (!CommWrite(port, command, errText))
        return false;
    LogSent(command);
    SleepFor(milliseconds(200));
    const Clock::time_point start = ActiveClock().Now();
    std::string reply;
    for (;;) {
        // The echo must have begun within the waits: a read that brings nothing ends it.
        if (!ReadMore(port, reply, errText))
            return false;
        if (reply.size() >= command.size()) {
            LogReceived(reply);
            const bool good = reply == command;
            errText = good ? u"OK" : u"Download service setup failed !";
            return good;
        }
        SleepFor(milliseconds(100));
        if (Late(start, kLimit4320ms)) {
            errText = u"Download service setup failed : Time out !";
            return false;
        }
    }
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
    if (!CommWrite(port, command, errText))
        return false;
    LogSent(command);
    SleepFor(milliseconds(50));
    const Clock::time_point start = ActiveClock().Now();
    std::string reply;
    for (;;) {
        ReadMore(port, reply, errText);  // an empty read is no error here
        if (reply.size() >= 3) {
            LogReceived(reply);
            const bool good = reply.compare(0, 2, "OK") == 0;
            errText = good ? u"OK" : u"Make Flie failed !";
            CommPurgeInput(port);
            return good;
        }
        SleepFor(milliseconds(50));
        if (Late(start, kLimit864ms) || CommIsHungUp(port)) {
            errText = u"Make File failed : Time out !";
            CommPurgeInput(port);
            return false;
        }
    }
}

bool LcdWaitCrcReport(Line& line, std::string_view expectedDecimal, std::u16string& errText) {
    const CommHandle port = OpenPortOr(line, errText);
    if (port == nullptr)
        return false;
    const Clock::time_point start = ActiveClock().Now();
    std::string reply;
    for (;;) {
        if (!ReadMore(port, reply, errText))
            return false;  // "Failed to read data"
        if (reply.back() == '\n') {
            LogReceived(reply);
            const bool good =
                std::string_view(reply).substr(0, reply.size() - 1) == expectedDecimal;
            errText = good ? u"OK" : u"Download failed : Crc";
            return good;
        }
        SleepFor(milliseconds(100));
        if (reply.size() > kCrcReportCap || Late(start, kLimit259_2ms)) {
            errText = u"Download failed : Time out !";
            return false;
        }
    }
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
    constexpr std::u16string_view kTimeOut = u"Upgrade Failed: Time out 1!";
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
                errText = kTimeOut;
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
            errText = kTimeOut;
            return false;
        }
    }
}

}  // namespace zoptra

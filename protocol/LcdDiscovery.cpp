#include "protocol/LcdDiscovery.h"

#include "comm/Comm.h"
#include "core/Bits.h"
#include "core/Log.h"
#include "protocol/DisplayModels.h"
#include "protocol/LcdPort.h"
#include "protocol/Messages.h"
#include "protocol/detail/Exchange.h"

namespace zoptra {
namespace {

using namespace detail;

constexpr std::u16string_view kTimeOut = u"Not found Device : Time out !";
constexpr std::u16string_view kUnknownModel = kUnknownModelText;
constexpr int kWaitAttempts = 51;

// The row whose name equals the reply without its final 00, or -1.
int ModelOfReply(const std::string& reply) {
    const std::string name = reply.substr(0, reply.size() - 1);
    return IndexOfText(std::span<const std::string_view>(DisplayModels), kDisplayModelCount - 1,
                       name);
}

}  // namespace

int LcdFindDevice(Line& line, std::u16string& errText) {
    if (!OpenIfNeeded(line, errText))
        return -1;
    CloseAfter closeAfter(line);
    const CommHandle port = line.display;
    std::u16string writeText;
    CommWrite(port, msg::Identify(), writeText);
    SleepFor(milliseconds(100));
    const Clock::time_point start = ActiveClock().Now();
    std::string reply;
    if (!CollectUntil(port, '\0', start, kLimit86_4ms, kIdentifyReplyCap, reply, errText)) {
        errText = kTimeOut;
        return -1;
    }
    LogReceived(reply);
    const int model = ModelOfReply(reply);
    errText = model < 0 ? std::u16string(kUnknownModel) : u"OK";
    return model;
}

bool LcdProbeDevice(Line& line, std::u16string& errText) {
    const CommHandle port = line.display;
    if (port == nullptr) {
        errText = kSerialPortNotOpened;
        return false;
    }
    const std::string command = msg::Identify();
    if (!CommWrite(port, command, errText))
        return false;
    LogSent(command);
    SleepFor(milliseconds(100));
    const Clock::time_point start = ActiveClock().Now();
    std::string reply;
    for (;;) {
        if (!ReadMore(port, reply, errText))
            return false;  // "Failed to read data"
        if (reply.back() != '\0') {
            if (reply.size() > kIdentifyReplyCap || Late(start, kLimit172_8ms)) {
                errText = kTimeOut;
                return false;
            }
            continue;
        }
        LogReceived(reply);
        if (ModelOfReply(reply) < 0) {
            errText = kUnknownModel;
            return false;
        }
        errText = u"OK";
        return true;
    }
}

TimedIdentify LcdTimedIdentify(Line& line, int expectedModel) {
    TimedIdentify result;
    const CommHandle port = line.display;
    if (port == nullptr) {
        return result;
    }
    CommPurgeInput(port);
    const std::string command = msg::Identify();
    const Clock::time_point sent = ActiveClock().Now();
    std::u16string errText;
    if (!CommWrite(port, command, errText))
        return result;
    LogSent(command);
    SleepFor(milliseconds(100));
    const Clock::time_point start = ActiveClock().Now();
    ReadMore(port, result.reply, errText);
    result.beganInTime = !result.reply.empty();
    const bool complete =
        CollectUntil(port, '\0', start, kLimit172_8ms, kIdentifyReplyCap, result.reply, errText);
    result.roundTrip = ActiveClock().Now() - sent;
    if (!result.reply.empty())
        LogReceived(result.reply);
    result.model = complete ? ModelOfReply(result.reply) : -1;
    if (result.model >= 0 && (expectedModel < 0 || result.model == expectedModel)) {
        result.outcome = TimedIdentify::Outcome::Answered;
    } else if (!result.reply.empty()) {
        result.outcome = TimedIdentify::Outcome::Garbled;
    }
    return result;
}

bool AnswerInTime(const TimedIdentify& exchange) {
    return exchange.outcome == TimedIdentify::Outcome::Answered && exchange.beganInTime &&
           exchange.roundTrip <= kAnswerEndLimit;
}

bool LcdWaitDevice(Line& line, std::u16string& errText, bool keepOpen,
                   const std::function<bool()>& stop) {
    if (!keepOpen && !OpenIfNeeded(line, errText))
        return false;
    bool found = false;
    for (int attempt = 0; attempt < kWaitAttempts && !found && !(stop && stop()); ++attempt) {
        found = LcdProbeDevice(line, errText);
        SleepFor(milliseconds(100));
        // A line that hung up (or a port that is not open) will not answer a later attempt.
        if (!found && CommIsHungUp(line.display))
            break;
    }
    if (!keepOpen)
        LcdClose(line);
    return found;
}

std::uint32_t LcdGetFirmwareVersion(Line& line) {
    std::u16string errText;
    if (!OpenIfNeeded(line, errText))
        return 0;
    CloseAfter closeAfter(line);
    const CommHandle port = line.display;
    CommWrite(port, msg::FirmwareVersion(), errText);
    SleepFor(milliseconds(100));
    std::string reply;
    if (!CommRead(port, reply, errText))
        return 0;
    std::uint32_t version = 0;
    for (const char byte : reply)
        version = (version << 8) | static_cast<unsigned char>(byte);
    return version;
}

}  // namespace zoptra

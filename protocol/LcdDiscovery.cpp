/*
 * Asks the display what it is and turns the reply into a row of DisplayModels. LcdFindDevice opens
 * and closes the line around one request, while LcdProbeDevice and LcdTimedIdentify work on a port
 * that is already open and leave it so. LcdWaitDevice repeats the probe until a display answers,
 * and AnswerInTime judges a timed exchange. LcdGetFirmwareVersion sends a different request and
 * reads its reply as a number.
 */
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
// The 100 ms pause after each attempt alone adds up to 5.1 s over a full run, on top of the
// exchanges themselves.
constexpr int kWaitAttempts = 51;

// The row whose name equals the reply without its final 00, or -1.
int ModelOfReply(const std::string& reply) {
    // Cuts the 00 that ends a completed reply, so callers match completed replies only:
    // "TQ410-MKC" plus 00 gives row 2.
    const std::string name = reply.substr(0, reply.size() - 1);
    return IndexOfText(std::span<const std::string_view>(DisplayModels), kDisplayModelCount - 1,
                       name);
}

}  // namespace

int LcdFindDevice(Line& line, std::u16string& errText) {
    if (!OpenIfNeeded(line, errText))
        return -1;
    CloseAfter closeAfter(line);
    const std::string command = msg::Identify();
    // Only the reply goes to the log.
    const ExchangeRule rule{
        .command = command,
        .logCommand = false,
        .settle = milliseconds(100),
        .limit = kLimit86_4ms,
        .between = Between::AwaitBytes,
        .cap = kIdentifyReplyCap,
        .complete = EndsWith('\0'),
    };
    std::string reply;
    if (RunExchange(line.display, rule, reply, errText) != ExchangeEnd::Complete) {
        // Replaces whatever text the exchange left, so a failed write also reads as a time-out
        // here.
        errText = kTimeOut;
        return -1;
    }
    const int model = ModelOfReply(reply);
    // An unknown name returns -1 just as silence does; errText is what tells the two apart.
    errText = model < 0 ? std::u16string(kUnknownModel) : u"OK";
    return model;
}

// Differs from LcdFindDevice in that it neither opens nor closes, so it can be repeated on one
// open port, and in that it keeps the exchange's own failure text.
bool LcdProbeDevice(Line& line, std::u16string& errText) {
    const CommHandle port = line.display;
    if (port == nullptr) {
        errText = kSerialPortNotOpened;
        return false;
    }
    const std::string command = msg::Identify();
    const ExchangeRule rule{
        .command = command,
        .writeFailureEnds = true,
        .settle = milliseconds(100),
        .limit = kLimit172_8ms,
        .between = Between::Nothing,
        .emptyReadEnds = true,
        .cap = kIdentifyReplyCap,
        .complete = EndsWith('\0'),
    };
    std::string reply;
    switch (RunExchange(port, rule, reply, errText)) {
        case ExchangeEnd::Complete:
            break;
        case ExchangeEnd::Late:
            errText = kTimeOut;
            return false;
        default:
            return false;  // the write's text, or "Failed to read data"
    }
    if (ModelOfReply(reply) < 0) {
        errText = kUnknownModel;
        return false;
    }
    errText = u"OK";
    return true;
}

TimedIdentify LcdTimedIdentify(Line& line, int expectedModel) {
    TimedIdentify result;
    const CommHandle port = line.display;
    if (port == nullptr) {
        return result;
    }
    // Bytes left from an earlier exchange would otherwise count as the start of this reply and
    // spoil both the timing and the name.
    CommPurgeInput(port);
    const std::string command = msg::Identify();
    // Taken before the request is written, so roundTrip includes the 100 ms wait as well as the
    // reply.
    const Clock::time_point sent = ActiveClock().Now();
    bool firstLook = true;
    const auto arrived = [&](const std::string& reply) {
        if (firstLook) {  // the reply has begun by the first read after the wait
            // Set at the first look only; bytes that turn up at a later look complete the reply
            // but leave beganInTime as it was.
            result.beganInTime = !reply.empty();
            firstLook = false;
        }
        return !reply.empty() && reply.back() == '\0';
    };
    // What came is logged below, complete or not.
    const ExchangeRule rule{
        .command = command,
        .writeFailureEnds = true,
        .settle = milliseconds(100),
        .limit = kLimit172_8ms,
        .between = Between::AwaitBytes,
        .cap = kIdentifyReplyCap,
        .logReply = false,
        .complete = arrived,
    };
    std::u16string errText;
    const ExchangeEnd end = RunExchange(port, rule, result.reply, errText);
    // Nothing was sent, so roundTrip and outcome keep their initial values.
    if (end == ExchangeEnd::WriteFailed)
        return result;
    const bool complete = end == ExchangeEnd::Complete;
    result.roundTrip = ActiveClock().Now() - sent;
    if (!result.reply.empty())
        LogReceived(result.reply);
    result.model = complete ? ModelOfReply(result.reply) : -1;
    // A negative expectedModel accepts any known row. With 2 expected and row 4 answering, the
    // outcome is Garbled, though model still holds 4.
    if (result.model >= 0 && (expectedModel < 0 || result.model == expectedModel)) {
        result.outcome = TimedIdentify::Outcome::Answered;
    } else if (!result.reply.empty()) {
        // Partial replies and unknown names land here too; with no bytes at all the outcome stays
        // at its default.
        result.outcome = TimedIdentify::Outcome::Garbled;
    }
    return result;
}

bool AnswerInTime(const TimedIdentify& exchange) {
    // The right model is not enough: the reply must also have begun by the first look and ended
    // within kAnswerEndLimit.
    return exchange.outcome == TimedIdentify::Outcome::Answered && exchange.beganInTime &&
           exchange.roundTrip <= kAnswerEndLimit;
}

bool LcdWaitDevice(Line& line, std::u16string& errText, bool keepOpen,
                   const std::function<bool()>& stop) {
    // With keepOpen the caller must have opened the line, and it stays open afterwards; a null
    // handle makes the first probe fail.
    if (!keepOpen && !OpenIfNeeded(line, errText))
        return false;
    bool found = false;
    // stop is asked before each attempt, the first included, so it can end the wait with no
    // request sent; it does not interrupt a running probe.
    for (int attempt = 0; attempt < kWaitAttempts && !found && !(stop && stop()); ++attempt) {
        found = LcdProbeDevice(line, errText);
        // The pause also follows a successful probe.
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
    const std::string command = msg::FirmwareVersion();
    // One read after the wait: the version has come by then, or none comes.
    const ExchangeRule rule{
        .command = command,
        .logCommand = false,
        .settle = milliseconds(100),
        .emptyReadEnds = true,
        .logReply = false,
        .complete = [](const std::string&) { return true; },
    };
    std::string reply;
    if (RunExchange(line.display, rule, reply, errText) != ExchangeEnd::Complete)
        return 0;
    std::uint32_t version = 0;
    // The first byte is the most significant: 01 02 gives 258. Beyond four bytes the earliest ones
    // are shifted out. The cast keeps bytes from 0x80 up from being sign-extended over the higher
    // bits.
    for (const char byte : reply)
        version = (version << 8) | static_cast<unsigned char>(byte);
    return version;
}

}  // namespace zoptra

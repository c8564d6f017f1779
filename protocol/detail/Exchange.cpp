#include "protocol/detail/Exchange.h"

#include "comm/Comm.h"
#include "core/Log.h"
#include "protocol/LcdPort.h"

namespace zoptra::detail {

bool Late(Clock::time_point start, std::chrono::nanoseconds limit) {
    return ActiveClock().Now() - start > limit;
}

bool OpenIfNeeded(Line& line, std::u16string& errText) {
    if (line.display != nullptr)
        return true;
    return LcdOpen(line, errText) == kLcdOpened;
}

CloseAfter::~CloseAfter() {
    LcdClose(line_);
}

bool ReadMore(CommHandle handle, std::string& reply, std::u16string& errText) {
    std::string chunk;
    if (!CommRead(handle, chunk, errText))
        return false;
    reply += chunk;
    return true;
}

bool AwaitBytes(CommHandle handle, Clock::time_point start, std::chrono::nanoseconds limit) {
    // One microsecond past the limit, so that the next look at the clock finds the reply late.
    auto left = limit - (ActiveClock().Now() - start) + microseconds(1);
    if (left < microseconds(1))
        left = microseconds(1);
    return CommWaitReceive(handle, left) != PortWaitResult::HungUp;
}

std::function<bool(const std::string& reply)> EndsWith(char terminator) {
    return [terminator](const std::string& reply) {
        return !reply.empty() && reply.back() == terminator;
    };
}

ExchangeEnd RunExchange(CommHandle handle, const ExchangeRule& rule, std::string& reply,
                        std::u16string& errText) {
    if (!rule.command.empty()) {
        std::u16string writeText;
        const bool written =
            CommWrite(handle, rule.command, rule.writeFailureEnds ? errText : writeText);
        if (!written && rule.writeFailureEnds)
            return ExchangeEnd::WriteFailed;
        if (rule.logCommand)
            LogSent(rule.command);
    }
    if (rule.settle > std::chrono::nanoseconds::zero())
        SleepFor(rule.settle);
    const Clock::time_point start = ActiveClock().Now();
    for (;;) {
        if (!ReadMore(handle, reply, errText) && rule.emptyReadEnds)
            return ExchangeEnd::ReadFailed;
        if (rule.complete(reply)) {
            if (rule.logReply)
                LogReceived(reply);
            return ExchangeEnd::Complete;
        }
        if (rule.between == Between::Pause)
            SleepFor(rule.pause);
        if (reply.size() > rule.cap || Late(start, rule.limit) ||
            (rule.hangUpEnds && CommIsHungUp(handle)))
            return ExchangeEnd::Late;
        if (rule.between == Between::AwaitBytes && !AwaitBytes(handle, start, rule.limit))
            return ExchangeEnd::Late;
    }
}

}  // namespace zoptra::detail

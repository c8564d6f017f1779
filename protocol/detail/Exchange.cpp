#include "protocol/detail/Exchange.h"

#include "comm/Comm.h"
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

bool CollectUntil(CommHandle handle, char terminator, Clock::time_point start,
                  std::chrono::nanoseconds limit, std::size_t cap, std::string& reply,
                  std::u16string& errText) {
    for (;;) {
        ReadMore(handle, reply, errText);
        if (!reply.empty() && reply.back() == terminator)
            return true;
        if (reply.size() > cap || Late(start, limit) || !AwaitBytes(handle, start, limit))
            return false;
    }
}

}  // namespace zoptra::detail

#include "protocol/LcdConfig.h"

#include "comm/Comm.h"
#include "core/Utf.h"
#include "protocol/LcdPort.h"
#include "protocol/Messages.h"
#include "protocol/detail/Exchange.h"

namespace zoptra {

using namespace detail;

void LcdGetConfiguration(std::u16string& errText, std::u16string& json) {
    json.clear();
    if (!OpenIfNeeded(errText))
        return;
    CloseAfter closeAfter;
    const CommHandle port = LcdHandle();
    std::u16string writeText;
    CommWrite(port, msg::ReadConfiguration(), writeText);
    Pause(milliseconds(100));
    const Clock::time_point start = ActiveClock().Now();
    std::string reply;
    for (;;) {
        ReadMore(port, reply, errText);  // an empty read is no error here
        if (!reply.empty() && reply.back() == '\0') {
            // The settings text carries its bytes unchanged: each byte is the character U+00XX.
            json = Latin1ToText(reply);
            errText = u"OK";
            return;
        }
        if (reply.size() > kConfigurationReplyCap || Late(start, kLimit1296ms) ||
            !AwaitBytes(port, start, kLimit1296ms)) {
            errText = u"Get configuration: Time out !";
            return;
        }
    }
}

}  // namespace zoptra

#include "protocol/LcdConfig.h"

#include "comm/Comm.h"
#include "core/Utf.h"
#include "protocol/LcdPort.h"
#include "protocol/Messages.h"
#include "protocol/detail/Exchange.h"

namespace zoptra {

using namespace detail;

void LcdGetConfiguration(Line& line, std::u16string& errText, std::u16string& json) {
    json.clear();
    if (!OpenIfNeeded(line, errText))
        return;
    CloseAfter closeAfter(line);
    const CommHandle port = line.display;
    std::u16string writeText;
    CommWrite(port, msg::ReadConfiguration(), writeText);
    SleepFor(milliseconds(100));
    const Clock::time_point start = ActiveClock().Now();
    std::string reply;
    if (!CollectUntil(port, '\0', start, kLimit1296ms, kConfigurationReplyCap, reply, errText)) {
        errText = u"Get configuration: Time out !";
        return;
    }
    // The settings text carries its bytes unchanged: each byte is the character U+00XX.
    json = Latin1ToText(reply);
    errText = u"OK";
}

}  // namespace zoptra

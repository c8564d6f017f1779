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
    const std::string command = msg::ReadConfiguration();
    // Neither the request nor the settings text goes to the log.
    const ExchangeRule rule{
        .command = command,
        .logCommand = false,
        .settle = milliseconds(100),
        .limit = kLimit1296ms,
        .between = Between::AwaitBytes,
        .cap = kConfigurationReplyCap,
        .logReply = false,
        .complete = EndsWith('\0'),
    };
    std::string reply;
    if (RunExchange(line.display, rule, reply, errText) != ExchangeEnd::Complete) {
        errText = u"Get configuration: Time out !";
        return;
    }
    // The settings text carries its bytes unchanged: each byte is the character U+00XX.
    json = Latin1ToText(reply);
    errText = u"OK";
}

}  // namespace zoptra

#include "protocol/LcdPort.h"

#include "comm/Comm.h"

namespace zoptra {

std::uint8_t LcdOpen(Line& line, std::u16string& errText) {
    line.lastOpenFailure = PortOpenFailure::None;
    if (line.settings.port.empty()) {
        errText = CommErrorText(line.settings.language, kCommOpenFailed);
        return kLcdNoPortName;
    }
    const std::uint8_t code = CommOpen(line.display, line.settings.port, line.settings.baudRate);
    if (code == kCommOpened)
        return kLcdOpened;
    line.lastOpenFailure = CommLastOpenFailure();
    errText = CommErrorText(line.settings.language, code);
    return kLcdOpenFailed;
}

bool LcdClose(Line& line) {
    CommCloseHandle(line.display);
    return true;
}

}  // namespace zoptra

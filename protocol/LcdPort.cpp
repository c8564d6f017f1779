#include "protocol/LcdPort.h"

#include <atomic>

#include "comm/Comm.h"
#include "comm/Connection.h"

namespace zoptra {
namespace {

CommHandle g_lcdHandle = nullptr;
std::atomic<PortOpenFailure> g_lastOpenFailure{PortOpenFailure::None};

}  // namespace

std::uint8_t LcdOpen(const std::u16string& portName, std::int32_t baudRate,
                     std::u16string& errText) {
    g_lastOpenFailure = PortOpenFailure::None;
    if (portName.empty()) {
        errText = CommErrorText(SysLangID, kCommOpenFailed);
        return kLcdNoPortName;
    }
    const std::uint8_t code = CommOpen(g_lcdHandle, portName, baudRate);
    if (code == kCommOpened)
        return kLcdOpened;
    g_lastOpenFailure = CommLastOpenFailure();
    errText = CommErrorText(SysLangID, code);
    return kLcdOpenFailed;
}

PortOpenFailure LcdLastOpenFailure() {
    return g_lastOpenFailure;
}

bool LcdClose() {
    CommCloseHandle(g_lcdHandle);
    return true;
}

CommHandle LcdHandle() {
    return g_lcdHandle;
}

}  // namespace zoptra

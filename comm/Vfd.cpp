#include "comm/Vfd.h"

#include <algorithm>

#include "comm/Comm.h"
#include "comm/Connection.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

CommHandle g_vfdHandle = nullptr;

// Open if needed, send the bytes as one write, close after.
bool SendDirect(const std::string& bytes, std::u16string& errText) {
    if (g_vfdHandle == nullptr && VfdOpen(Utf16ToUtf8(CommPortName), CommBaudRate, errText) != 1) {
        return false;
    }
    const bool written = CommWrite(g_vfdHandle, bytes, errText);
    VfdClose();
    return written;
}

std::string FirstTextBytes(const std::string& text) {
    return text.substr(0, std::min(text.size(), kVfdTextLimit));
}

std::string Bytes(std::initializer_list<unsigned char> values) {
    return std::string(values.begin(), values.end());
}

}  // namespace

std::uint8_t VfdOpen(const std::string& portName, std::int32_t baudRate, std::u16string& errText) {
    if (portName.empty()) {
        errText = CommErrorText(SysLangID, kCommOpenFailed);
        return 2;
    }
    const std::uint8_t code = CommOpen(g_vfdHandle, Utf8ToUtf16(portName), baudRate);
    if (code == kCommOpened)
        return 1;
    errText = CommErrorText(SysLangID, code);
    return 3;
}

bool VfdClose() {
    CommCloseHandle(g_vfdHandle);
    return true;
}

CommHandle VfdHandle() {
    return g_vfdHandle;
}

bool VfdSendText(const std::string& text, std::u16string& errText) {
    return SendDirect(FirstTextBytes(text), errText);
}

bool VfdSendTextAt(std::uint8_t row, std::uint8_t column, const std::string& text,
                   std::u16string& errText) {
    return SendDirect(Bytes({0x1F, 0x24, column, row}) + FirstTextBytes(text), errText);
}

bool VfdClearDisplay(std::uint8_t mode, std::u16string& errText) {
    return SendDirect(Bytes({static_cast<unsigned char>(mode == 1 ? 0x18 : 0x0C)}), errText);
}

bool VfdSetBrightness(std::uint8_t level, std::u16string& errText) {
    const std::uint8_t clamped = std::clamp<std::uint8_t>(level, 1, 4);
    return SendDirect(Bytes({0x1F, 0x58, clamped}), errText);
}

bool VfdSelectCodePage(std::uint8_t number, std::uint8_t form, std::u16string& errText) {
    return SendDirect(form == 1 ? Bytes({0x02, 0x06, number}) : Bytes({0x1B, 0x74, number}),
                      errText);
}

bool VfdSelectInterChar(std::uint8_t number, std::uint8_t form, std::u16string& errText) {
    return SendDirect(form == 1 ? Bytes({0x02, 0x05, number}) : Bytes({0x1B, 0x52, number}),
                      errText);
}

bool VfdRestart(std::u16string& errText) {
    return SendDirect(Bytes({0x02, 0x1D, 0xAA, 0x55}), errText);
}

bool VfdFactoryReset(std::u16string& errText) {
    return SendDirect(Bytes({0x02, 0x07, 0x15, 0x27, 0x27}), errText);
}

bool VfdSendRaw(const std::string& data, std::u16string& errText) {
    return SendDirect(data, errText);
}

}  // namespace zoptra

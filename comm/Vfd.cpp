#include "comm/Vfd.h"

#include <algorithm>

#include "comm/Comm.h"

namespace zoptra {
namespace {

// Open if needed, send the bytes as one write, close after.
bool SendDirect(Line& line, const std::string& bytes, std::u16string& errText) {
    if (line.direct == nullptr && VfdOpen(line, errText) != 1) {
        return false;
    }
    const bool written = CommWrite(line.direct, bytes, errText);
    VfdClose(line);
    return written;
}

std::string FirstTextBytes(const std::string& text) {
    return text.substr(0, std::min(text.size(), kVfdTextLimit));
}

std::string Bytes(std::initializer_list<unsigned char> values) {
    return std::string(values.begin(), values.end());
}

}  // namespace

std::uint8_t VfdOpen(Line& line, std::u16string& errText) {
    if (line.settings.port.empty()) {
        errText = CommErrorText(line.settings.language, kCommOpenFailed);
        return 2;
    }
    const std::uint8_t code = CommOpen(line.direct, line.settings.port, line.settings.baudRate);
    if (code == kCommOpened)
        return 1;
    errText = CommErrorText(line.settings.language, code);
    return 3;
}

bool VfdClose(Line& line) {
    CommCloseHandle(line.direct);
    return true;
}

bool VfdSendText(Line& line, const std::string& text, std::u16string& errText) {
    return SendDirect(line, FirstTextBytes(text), errText);
}

bool VfdSendTextAt(Line& line, std::uint8_t row, std::uint8_t column, const std::string& text,
                   std::u16string& errText) {
    return SendDirect(line, Bytes({0x1F, 0x24, column, row}) + FirstTextBytes(text), errText);
}

bool VfdClearDisplay(Line& line, std::uint8_t mode, std::u16string& errText) {
    return SendDirect(line, Bytes({static_cast<unsigned char>(mode == 1 ? 0x18 : 0x0C)}), errText);
}

bool VfdSetBrightness(Line& line, std::uint8_t level, std::u16string& errText) {
    const std::uint8_t clamped = std::clamp<std::uint8_t>(level, 1, 4);
    return SendDirect(line, Bytes({0x1F, 0x58, clamped}), errText);
}

bool VfdSelectCodePage(Line& line, std::uint8_t number, std::uint8_t form,
                       std::u16string& errText) {
    return SendDirect(line, form == 1 ? Bytes({0x02, 0x06, number}) : Bytes({0x1B, 0x74, number}),
                      errText);
}

bool VfdSelectInterChar(Line& line, std::uint8_t number, std::uint8_t form,
                        std::u16string& errText) {
    return SendDirect(line, form == 1 ? Bytes({0x02, 0x05, number}) : Bytes({0x1B, 0x52, number}),
                      errText);
}

bool VfdRestart(Line& line, std::u16string& errText) {
    return SendDirect(line, Bytes({0x02, 0x1D, 0xAA, 0x55}), errText);
}

bool VfdFactoryReset(Line& line, std::u16string& errText) {
    return SendDirect(line, Bytes({0x02, 0x07, 0x15, 0x27, 0x27}), errText);
}

bool VfdSendRaw(Line& line, const std::string& data, std::u16string& errText) {
    return SendDirect(line, data, errText);
}

}  // namespace zoptra

// The tabs' commands as sent on the line: direct commands through their own handle, display
// commands through the display port handle, both at ProcessLine().settings.port /
// ProcessLine().settings.baudRate.

#include <QString>

#include "comm/Comm.h"
#include "comm/Connection.h"
#include "comm/Vfd.h"
#include "imaging/PictureBytes.h"
#include "protocol/LcdPort.h"
#include "protocol/LcdSettings.h"
#include "protocol/LcdTransfer.h"
#include "ui/tabs/TabCommands.h"

namespace zoptra {

namespace {

QString FromU16(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string ToU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

template <class Send>
CommandResult Run(Send send) {
    std::u16string errText;
    const bool ok = send(errText);
    return {ok, FromU16(errText)};
}

std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value);
}

class LineCommands final : public TabCommands {
  public:
    CommandResult ShowPicture(int pictureNo) override {
        return Run([&](auto& e) { return LcdShowPicture(ProcessLine(), Byte(pictureNo), e); });
    }
    CommandResult SetPlaySelection(int mask) override {
        return Run([&](auto& e) { return LcdSetPlaySelection(ProcessLine(), mask, e); });
    }
    CommandResult SetStandbySeconds(int seconds) override {
        return Run([&](auto& e) { return LcdSetStandbySeconds(ProcessLine(), seconds, e); });
    }
    CommandResult SetIntervalSeconds(int seconds) override {
        return Run([&](auto& e) { return LcdSetIntervalSeconds(ProcessLine(), seconds, e); });
    }
    CommandResult SendText(const std::string& bytes) override {
        return Run([&](auto& e) { return VfdSendText(ProcessLine(), bytes, e); });
    }
    CommandResult SendTextAt(int row, int column, const std::string& bytes) override {
        return Run([&](auto& e) {
            return VfdSendTextAt(ProcessLine(), Byte(row), Byte(column), bytes, e);
        });
    }
    CommandResult ClearDisplay() override {
        return Run([&](auto& e) { return VfdClearDisplay(ProcessLine(), 0, e); });
    }
    CommandResult SendRaw(const std::string& bytes) override {
        return Run([&](auto& e) { return VfdSendRaw(ProcessLine(), bytes, e); });
    }
    CommandResult ShowQrCode(int alignment, const std::string& text) override {
        return Run(
            [&](auto& e) { return LcdShowQrCode(ProcessLine(), Byte(alignment), 0, text, e); });
    }
    CommandResult ShowQrCodeAt(int alignment, int pictureNo, const std::string& text) override {
        return Run([&](auto& e) {
            return LcdShowQrCodeAt(ProcessLine(), Byte(alignment), Byte(pictureNo), text, e);
        });
    }
    bool IsDisplayPortOpen() override { return ProcessLine().display != nullptr; }
    bool OpenDisplayPort() override {
        std::u16string errText;
        return LcdOpen(ProcessLine(), errText) == kLcdOpened;
    }
    void SetLinkSpeed(int baud) override {
        std::u16string errText;
        (void)LcdSetLinkSpeed(ProcessLine(), baud, errText);  // the display answers nothing
    }
    void SetPortBaudRate(int baud) override { CommSetBaudRate(ProcessLine().display, baud); }
    int SendQrPicture(const QString& fileName, int alignment) override {
        return LcdSendQrPicture(ProcessLine(), ToU16(fileName), Byte(alignment), 0,
                                [](const std::u16string& file, int width, int height) {
                                    return PictureToMonoBitmap(file, width, height);
                                });
    }
    void CloseDisplayPort() override { LcdClose(ProcessLine()); }
    int CurrentBaudRate() override { return ProcessLine().settings.baudRate; }
    CommandResult FormatStorage() override {
        return Run([&](auto& e) { return LcdFormatStorage(ProcessLine(), e); });
    }
};

}  // namespace

TabCommands& ProtocolCommands() {
    static LineCommands commands;
    return commands;
}

}  // namespace zoptra

#include <chrono>
#include <optional>
#include <vector>

#include "comm/Comm.h"
#include "comm/LatencyTimer.h"
#include "comm/Vfd.h"
#include "core/Clock.h"
#include "core/Utf.h"
#include "engine/DisplayLine.h"
#include "engine/Engine.h"
#include "protocol/LcdAuth.h"
#include "protocol/LcdConnect.h"
#include "protocol/LcdDiscovery.h"
#include "protocol/LcdPort.h"
#include "protocol/LcdSettings.h"
#include "protocol/LcdTransfer.h"

namespace zoptra {
namespace {

Status FromBool(bool ok, std::u16string errText) {
    return ok ? Status::Ok() : Status::Fail(std::move(errText));
}

// The display ends a main text at a pause in the line (it has no end mark): nothing follows it
// for a while, so that the next command is not taken for more text.
constexpr std::chrono::milliseconds kMainTextPause{100};

bool SendMainText(Line& line, const std::string& text, std::u16string& err) {
    const bool sent = LcdSetMainText(line, text, err);
    SleepFor(kMainTextPause);
    return sent;
}

// The display takes its new speed once the command is in: the port is opened at the new speed
// only after a pause that lets the command's bytes leave at the old one. Every later exchange
// opens the port at the new speed, as after the window's baud-rate button.
constexpr std::chrono::milliseconds kSpeedChangePause{100};

bool SendBaudRate(Line& line, std::uint8_t row, std::u16string& err) {
    const std::vector<std::int32_t> speeds = ConnectSpeeds();
    if (row >= speeds.size()) {
        err = u"No such baud rate";
        return false;
    }
    if (!LcdSetBaudRate(line, row, err)) {
        return false;
    }
    SleepFor(kSpeedChangePause);
    line.settings.baudRate = speeds[row];
    return true;
}

bool SendSettingCommand(Line& line, const SettingCommand& c, std::u16string& err) {
    switch (c.kind) {
        case SettingKind::Brightness:
            return VfdSetBrightness(line, c.number, err);
        case SettingKind::TextColour:
            return LcdSetTextColor(line, c.area, c.red, c.green, c.blue, err);
        case SettingKind::BackColour:
            return LcdSetBackColor(line, c.area, c.red, c.green, c.blue, err);
        case SettingKind::TitleMode:
            return LcdSetTitleMode(line, c.number, err);
        case SettingKind::MainTextLines:
            return LcdSetMainTextLines(line, c.number, err);
        case SettingKind::WelcomeLine1:
            return LcdSetWelcomeLine1(line, c.text, err);
        case SettingKind::WelcomeLine2:
            return LcdSetWelcomeLine2(line, c.text, err);
        case SettingKind::WelcomeScroll:
            return LcdSetWelcomeScroll(line, c.number, err);
        case SettingKind::InterChar:
            return VfdSelectInterChar(line, c.number, 1, err);  // the form 02 05
        case SettingKind::CodePage:
            return VfdSelectCodePage(line, c.number, 1, err);  // the form 02 06
        case SettingKind::MainText:
            return SendMainText(line, c.text, err);
        case SettingKind::PlaySelection:
            return LcdSetPlaySelection(line, c.mask, err);
        case SettingKind::StandbySeconds:
            return LcdSetStandbySeconds(line, c.number, err);
        case SettingKind::IntervalSeconds:
            return LcdSetIntervalSeconds(line, c.number, err);
        case SettingKind::CommandMode:
            return LcdSetCommandMode(line, c.number, err);
        case SettingKind::BaudRate:
            return SendBaudRate(line, c.number, err);
    }
    err = u"Unknown setting command";
    return false;
}

class ProtocolLine final : public DisplayLine {
  public:
    explicit ProtocolLine(Line& line) : line_(line) {}
    Status CheckDevice() override {
        std::u16string err;
        const bool ok = LcdCheckDevice(line_, err, keyFileWarning_);
        return FromBool(ok, std::move(err));
    }
    std::u16string KeyFileWarning() override { return keyFileWarning_; }
    bool IsOpen() override { return line_.display != nullptr; }
    Status Open() override {
        std::u16string err;
        const bool ok = LcdOpen(line_, err) == kLcdOpened;
        if (ok) {
            // Transfers open the line here: its adapter answers at once until Close.
            lowLatency_.emplace(Utf16ToUtf8(line_.settings.port));
        }
        return FromBool(ok, std::move(err));
    }
    std::u16string LineNote() override { return lowLatency_ ? lowLatency_->Note() : u""; }
    Status WaitDevice(bool keepOpen) override {
        std::u16string err;
        const bool ok = LcdWaitDevice(line_, err, keepOpen);
        return FromBool(ok, std::move(err));
    }
    Status WaitDeviceUnless(const std::function<bool()>& stop) override {
        std::u16string err;
        const bool ok = LcdWaitDevice(line_, err, false, stop);
        return FromBool(ok, std::move(err));
    }
    void Close() override {
        LcdClose(line_);
        lowLatency_.reset();
    }
    std::int32_t OperatorBaudRate() override { return line_.settings.baudRate; }
    void SetDisplayLinkSpeed(std::int32_t baudRate) override {
        std::u16string err;
        (void)LcdSetLinkSpeed(line_, baudRate, err);
    }
    void SetPortBaudRate(std::int32_t baudRate) override {
        CommSetBaudRate(line_.display, baudRate);
    }
    Status StartDownload(std::string_view addressHex, std::string_view sizeHex) override {
        std::u16string err;
        const bool ok = LcdStartDownload(line_, addressHex, sizeHex, err);
        return FromBool(ok, std::move(err));
    }
    Status MakeFile(std::string_view fileName, std::string_view sizeDecimal,
                    std::string_view crcDecimal) override {
        std::u16string err;
        const bool ok = LcdMakeFile(line_, fileName, sizeDecimal, crcDecimal, err);
        return FromBool(ok, std::move(err));
    }
    Status WaitUpgradeReady() override {
        std::u16string err;
        const bool ok = LcdWaitUpgradeReady(line_, err);
        return FromBool(ok, std::move(err));
    }
    void RestartDisplay() override {
        std::u16string err;
        (void)VfdRestart(line_, err);
    }
    std::uint32_t FirmwareVersion() override { return LcdGetFirmwareVersion(line_); }
    Status SendSetting(const SettingCommand& command) override {
        std::u16string err;
        const bool ok = SendSettingCommand(line_, command, err);
        return FromBool(ok, std::move(err));
    }
    void SendBlock(std::string_view blockField, std::string_view block) override {
        std::u16string err;
        (void)LcdSendBlock(line_, blockField, block, err);
    }
    Status Write(std::string_view bytes) override {
        std::u16string err;
        const bool ok = CommWrite(line_.display, bytes, err);
        return FromBool(ok, std::move(err));
    }
    Status WaitCrcReport(std::string_view expectedDecimal) override {
        std::u16string err;
        const bool ok = LcdWaitCrcReport(line_, expectedDecimal, err);
        return FromBool(ok, std::move(err));
    }
    PortWaitResult WaitReadable(std::chrono::nanoseconds timeout) override {
        return CommWaitReceive(line_.display, timeout);
    }
    bool ReadWaiting(std::string& chunk) override {
        std::string data;
        std::u16string err;
        const bool ok = CommRead(line_.display, data, err);
        chunk += data;
        return ok || !CommIsHungUp(line_.display);
    }
    bool IsHungUp() override { return CommIsHungUp(line_.display); }

  private:
    Line& line_;
    std::u16string keyFileWarning_;
    std::optional<LowLatencyGuard> lowLatency_;
};

}  // namespace

std::unique_ptr<DisplayLine> MakeProtocolLine(Line& line) {
    return std::make_unique<ProtocolLine>(line);
}

// Here rather than beside the other constructor, so that an engine on another line links
// without the protocol layer.
Engine::Engine(EngineHost& host, Line& line) : Engine(host, MakeProtocolLine(line)) {}

}  // namespace zoptra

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
#include "engine/SettingSender.h"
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

// The display takes its new speed once the command is in: the port is opened at the new speed
// only after a pause that lets the command's bytes leave at the old one. Every later exchange
// opens the port at the new speed, as after the window's baud-rate button.
constexpr std::chrono::milliseconds kSpeedChangePause{100};

// A setting command of All Download or apply: the one dispatch, and the pauses the line needs
// after a main text and after a speed change.
bool SendSettingOnLine(Line& line, const SettingCommand& c, std::u16string& err) {
    ProtocolSettingSender sender(line);
    if (c.kind == SettingKind::BaudRate) {
        const std::vector<std::int32_t> speeds = ConnectSpeeds();
        if (c.number >= speeds.size()) {
            err = u"No such baud rate";
            return false;
        }
        if (!SendSettingCommand(sender, c, err)) {
            return false;
        }
        SleepFor(kSpeedChangePause);
        line.settings.baudRate = speeds[c.number];
        return true;
    }
    const bool sent = SendSettingCommand(sender, c, err);
    if (c.kind == SettingKind::MainText) {
        SleepFor(kMainTextPause);
    }
    return sent;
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
        const bool ok = SendSettingOnLine(line_, command, err);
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

bool ProtocolSettingSender::SetCommandMode(int row, std::u16string& e) {
    return LcdSetCommandMode(line_, row, e);
}
bool ProtocolSettingSender::SetBaudRate(int row, std::u16string& e) {
    return LcdSetBaudRate(line_, row, e);
}
bool ProtocolSettingSender::SetTextColor(int area, std::uint8_t red, std::uint8_t green,
                                         std::uint8_t blue, std::u16string& e) {
    return LcdSetTextColor(line_, static_cast<std::uint8_t>(area), red, green, blue, e);
}
bool ProtocolSettingSender::SetBackColor(int area, std::uint8_t red, std::uint8_t green,
                                         std::uint8_t blue, std::u16string& e) {
    return LcdSetBackColor(line_, static_cast<std::uint8_t>(area), red, green, blue, e);
}
bool ProtocolSettingSender::SetTitleMode(std::uint8_t mode, std::u16string& e) {
    return LcdSetTitleMode(line_, mode, e);
}
bool ProtocolSettingSender::SetMainTextLines(std::uint8_t lineMode, std::u16string& e) {
    return LcdSetMainTextLines(line_, lineMode, e);
}
bool ProtocolSettingSender::SetMainText(const std::string& text, std::u16string& e) {
    return LcdSetMainText(line_, text, e);
}
bool ProtocolSettingSender::SetWelcomeLine1(const std::string& text, std::u16string& e) {
    return LcdSetWelcomeLine1(line_, text, e);
}
bool ProtocolSettingSender::SetWelcomeLine2(const std::string& text, std::u16string& e) {
    return LcdSetWelcomeLine2(line_, text, e);
}
bool ProtocolSettingSender::SetWelcomeScroll(std::uint8_t flags, std::u16string& e) {
    return LcdSetWelcomeScroll(line_, flags, e);
}
bool ProtocolSettingSender::SetPlaySelection(std::uint16_t mask, std::u16string& e) {
    return LcdSetPlaySelection(line_, mask, e);
}
bool ProtocolSettingSender::SetStandbySeconds(std::uint8_t seconds, std::u16string& e) {
    return LcdSetStandbySeconds(line_, seconds, e);
}
bool ProtocolSettingSender::SetIntervalSeconds(std::uint8_t seconds, std::u16string& e) {
    return LcdSetIntervalSeconds(line_, seconds, e);
}
bool ProtocolSettingSender::SetBrightness(std::uint8_t level, std::u16string& e) {
    return VfdSetBrightness(line_, level, e);
}
bool ProtocolSettingSender::SelectInterChar(std::uint8_t number, std::u16string& e) {
    return VfdSelectInterChar(line_, number, 1, e);  // the form 02 05
}
bool ProtocolSettingSender::SelectCodePage(std::uint8_t number, std::u16string& e) {
    return VfdSelectCodePage(line_, number, 1, e);  // the form 02 06
}

std::unique_ptr<DisplayLine> MakeProtocolLine(Line& line) {
    return std::make_unique<ProtocolLine>(line);
}

// Here rather than beside the other constructor, so that an engine on another line links
// without the protocol layer.
Engine::Engine(EngineHost& host, Line& line) : Engine(host, MakeProtocolLine(line)) {}

}  // namespace zoptra

#include "ui/main/CommandsOnLine.h"

#include "protocol/LcdSettings.h"
#include "ui/main/QtText.h"

namespace zoptra {
namespace {

// Runs `call` on the line thread and gives back its result; `refused` when the window is
// closing.
template <class R, class Call>
R OnLine(const LineRunner& runner, R refused, Call call) {
    if (runner.stopping()) {
        return refused;
    }
    R result = refused;
    runner.run([&] { result = call(); });
    return result;
}

class WindowCommandsOnLineImpl final : public WindowCommands {
  public:
    WindowCommandsOnLineImpl(WindowCommands& inner, LineRunner runner)
        : inner_(inner), runner_(std::move(runner)) {}

    int FindDevice(std::u16string& e) override {
        return Bool(
            e, [&] { return inner_.FindDevice(e); }, -1);
    }
    std::uint32_t GetFirmwareVersion() override {
        return OnLine(runner_, std::uint32_t{0}, [&] { return inner_.GetFirmwareVersion(); });
    }
    bool ClearDisplay(std::u16string& e) override {
        return Bool(e, [&] { return inner_.ClearDisplay(e); });
    }
    std::u16string OpenFailureHint() override { return inner_.OpenFailureHint(); }
    void GetConfiguration(std::u16string& e, std::u16string& json) override {
        json.clear();
        Bool(e, [&] {
            inner_.GetConfiguration(e, json);
            return true;
        });
    }
    bool WaitDevice(std::u16string& e, bool keepOpen) override {
        return Bool(e, [&] { return inner_.WaitDevice(e, keepOpen); });
    }
    bool SetCommandMode(int row, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetCommandMode(row, e); });
    }
    bool SetBaudRate(int row, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetBaudRate(row, e); });
    }
    bool SetTextColor(int area, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                      std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetTextColor(area, r, g, b, e); });
    }
    bool SetBackColor(int area, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                      std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetBackColor(area, r, g, b, e); });
    }
    bool SetTitleMode(std::uint8_t mode, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetTitleMode(mode, e); });
    }
    bool SetMainTextLines(std::uint8_t lineMode, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetMainTextLines(lineMode, e); });
    }
    bool SetMainText(const std::string& text, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetMainText(text, e); });
    }
    bool SetWelcomeLine1(const std::string& text, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetWelcomeLine1(text, e); });
    }
    bool SetWelcomeLine2(const std::string& text, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetWelcomeLine2(text, e); });
    }
    bool SetWelcomeScroll(std::uint8_t flags, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetWelcomeScroll(flags, e); });
    }
    bool SetBrightness(std::uint8_t level, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetBrightness(level, e); });
    }
    bool SelectInterChar(std::uint8_t number, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SelectInterChar(number, e); });
    }
    bool SelectCodePage(std::uint8_t number, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SelectCodePage(number, e); });
    }
    bool FactoryReset(std::u16string& e) override {
        return Bool(e, [&] { return inner_.FactoryReset(e); });
    }
    bool Restart(std::u16string& e) override {
        return Bool(e, [&] { return inner_.Restart(e); });
    }

  private:
    // A command refused while the window closes fails with the stopping text.
    template <class Call, class R = bool>
    R Bool(std::u16string& e, Call call, R refused = R{}) {
        if (runner_.stopping()) {
            e = kStoppingText;
            return refused;
        }
        return OnLine(runner_, refused, call);
    }

    WindowCommands& inner_;
    LineRunner runner_;
};

class TabCommandsOnLineImpl final : public TabCommands {
  public:
    TabCommandsOnLineImpl(TabCommands& inner, LineRunner runner)
        : inner_(inner), runner_(std::move(runner)) {}

    CommandResult ShowPicture(int pictureNo) override {
        return Result([&] { return inner_.ShowPicture(pictureNo); });
    }
    CommandResult SetPlaySelection(int mask) override {
        return Result([&] { return inner_.SetPlaySelection(mask); });
    }
    CommandResult SetStandbySeconds(int seconds) override {
        return Result([&] { return inner_.SetStandbySeconds(seconds); });
    }
    CommandResult SetIntervalSeconds(int seconds) override {
        return Result([&] { return inner_.SetIntervalSeconds(seconds); });
    }
    CommandResult SendText(const std::string& bytes) override {
        return Result([&] { return inner_.SendText(bytes); });
    }
    CommandResult SendTextAt(int row, int column, const std::string& bytes) override {
        return Result([&] { return inner_.SendTextAt(row, column, bytes); });
    }
    CommandResult ClearDisplay() override {
        return Result([&] { return inner_.ClearDisplay(); });
    }
    CommandResult SendRaw(const std::string& bytes) override {
        return Result([&] { return inner_.SendRaw(bytes); });
    }
    CommandResult ShowQrCode(int alignment, const std::string& text) override {
        return Result([&] { return inner_.ShowQrCode(alignment, text); });
    }
    CommandResult ShowQrCodeAt(int alignment, int pictureNo, const std::string& text) override {
        return Result([&] { return inner_.ShowQrCodeAt(alignment, pictureNo, text); });
    }
    bool IsDisplayPortOpen() override {
        return OnLine(runner_, false, [&] { return inner_.IsDisplayPortOpen(); });
    }
    bool OpenDisplayPort() override {
        return OnLine(runner_, false, [&] { return inner_.OpenDisplayPort(); });
    }
    void SetLinkSpeed(int baud) override {
        // Also while closing: the display must get back to the operator's speed.
        runner_.run([&] { inner_.SetLinkSpeed(baud); });
    }
    void SetPortBaudRate(int baud) override {
        runner_.run([&] { inner_.SetPortBaudRate(baud); });
    }
    int SendQrPicture(const QString& fileName, int alignment) override {
        // Refused while closing as a start that failed: nothing went out.
        return OnLine(runner_, static_cast<int>(kQrStartFailed),
                      [&] { return inner_.SendQrPicture(fileName, alignment); });
    }
    void CloseDisplayPort() override {
        runner_.run([&] { inner_.CloseDisplayPort(); });
    }
    int CurrentBaudRate() override { return inner_.CurrentBaudRate(); }
    // The flow as a whole on the line thread, its pauses included; its steps on the inner
    // commands there.
    std::optional<int> ShowQrPictureFlow(const QString& fileName, int alignment) override {
        return OnLine(runner_, std::optional<int>(),
                      [&] { return inner_.ShowQrPictureFlow(fileName, alignment); });
    }
    CommandResult FormatStorage() override {
        return Result([&] { return inner_.FormatStorage(); });
    }

  private:
    template <class Call>
    CommandResult Result(Call call) {
        return OnLine(runner_, CommandResult{false, Q(std::u16string(kStoppingText))}, call);
    }

    TabCommands& inner_;
    LineRunner runner_;
};

}  // namespace

std::unique_ptr<WindowCommands> WindowCommandsOnLine(WindowCommands& inner, LineRunner runner) {
    return std::make_unique<WindowCommandsOnLineImpl>(inner, std::move(runner));
}

std::unique_ptr<TabCommands> TabCommandsOnLine(TabCommands& inner, LineRunner runner) {
    return std::make_unique<TabCommandsOnLineImpl>(inner, std::move(runner));
}

}  // namespace zoptra

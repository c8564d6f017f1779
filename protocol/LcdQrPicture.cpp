#include "protocol/LcdQrPicture.h"

#include <chrono>

#include "comm/Comm.h"
#include "core/Clock.h"
#include "protocol/LcdPort.h"
#include "protocol/LcdTransfer.h"

namespace zoptra {

using std::chrono::milliseconds;

namespace {

class PortQrPictureSteps final : public QrPictureSteps {
  public:
    PortQrPictureSteps(Line& line, const std::u16string& fileName,
                       const MonoBitmapLoader& toMonoBitmap, std::u16string& openText)
        : line_(line), fileName_(fileName), toMonoBitmap_(toMonoBitmap), openText_(openText) {}
    bool IsDisplayPortOpen() override { return line_.display != nullptr; }
    bool OpenDisplayPort() override { return LcdOpen(line_, openText_) == kLcdOpened; }
    void SetLinkSpeed(int baud) override {
        std::u16string ignored;
        (void)LcdSetLinkSpeed(line_, baud, ignored);  // the display answers nothing
    }
    void SetPortBaudRate(int baud) override { CommSetBaudRate(line_.display, baud); }
    int SendQrPicture(int alignment) override {
        return LcdSendQrPicture(line_, fileName_, static_cast<std::uint8_t>(alignment), 0,
                                toMonoBitmap_);
    }
    void CloseDisplayPort() override { LcdClose(line_); }
    int CurrentBaudRate() override { return line_.settings.baudRate; }

  private:
    Line& line_;
    const std::u16string& fileName_;
    const MonoBitmapLoader& toMonoBitmap_;
    std::u16string& openText_;
};

}  // namespace

std::optional<int> LcdShowQrPictureFlow(QrPictureSteps& steps, int alignment) {
    if (!steps.IsDisplayPortOpen() && !steps.OpenDisplayPort()) {
        return std::nullopt;
    }
    steps.SetLinkSpeed(kQrPictureBaud);
    SleepFor(milliseconds(500));
    steps.SetPortBaudRate(kQrPictureBaud);
    SleepFor(milliseconds(100));
    const int code = steps.SendQrPicture(alignment);
    steps.SetLinkSpeed(steps.CurrentBaudRate());
    SleepFor(milliseconds(300));
    steps.CloseDisplayPort();
    return code;
}

std::optional<int> LcdShowQrPicture(Line& line, const std::u16string& fileName, int alignment,
                                    const MonoBitmapLoader& toMonoBitmap,
                                    std::u16string& openText) {
    PortQrPictureSteps steps(line, fileName, toMonoBitmap, openText);
    return LcdShowQrPictureFlow(steps, alignment);
}

std::u16string QrPictureErrorText(int code) {
    const std::string digits = std::to_string(code);
    return u"Error\uFF1A" + std::u16string(digits.begin(), digits.end());
}

}  // namespace zoptra

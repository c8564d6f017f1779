#include "protocol/LcdQrPicture.h"

#include <chrono>

#include "core/Clock.h"

namespace zoptra {

using std::chrono::milliseconds;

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

std::u16string QrPictureErrorText(int code) {
    const std::string digits = std::to_string(code);
    return u"Error\uFF1A" + std::u16string(digits.begin(), digits.end());
}

}  // namespace zoptra

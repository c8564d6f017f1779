#pragma once
// A QR code on a display that draws none: the picture goes out as 192 x 192 black-and-white
// pixels at 115200 baud, and the line is switched back to the operator's speed whatever the
// result, so that a file that is no picture does not strand display and port at 115200. The
// test tab's Show QrCode and zoptra-cli's "qr --image" both run this flow on the display port
// (LcdShowQrPicture).

#include <optional>
#include <string>

#include "protocol/LcdSettings.h"

namespace zoptra {

inline constexpr int kQrPictureBaud = 115200;

// The steps of the flow; the display port stays open between them.
class QrPictureSteps {
  public:
    virtual ~QrPictureSteps() = default;
    virtual bool IsDisplayPortOpen() = 0;
    virtual bool OpenDisplayPort() = 0;            // at the current port name and baud rate
    virtual void SetLinkSpeed(int baud) = 0;       // tells the display
    virtual void SetPortBaudRate(int baud) = 0;    // switches the PC side of the open port
    virtual int SendQrPicture(int alignment) = 0;  // LcdSendQrPicture's code, 0 done
    virtual void CloseDisplayPort() = 0;
    virtual int CurrentBaudRate() = 0;  // the operator's speed
};

// Opens the port unless it is open (nullopt and nothing sent when it will not open), tells the
// display 115200, waits 500 ms, switches the port, waits 100 ms, sends the picture, tells the
// display the operator's speed again, waits 300 ms, closes the port; the send's code.
std::optional<int> LcdShowQrPictureFlow(QrPictureSteps& steps, int alignment);

// The flow on the line's display handle: opened at the line's port and speed, switched with
// CommSetBaudRate, the picture file made into its bitmap by toMonoBitmap. A port that will not
// open gives nullopt and its text in openText.
std::optional<int> LcdShowQrPicture(Line& line, const std::u16string& fileName, int alignment,
                                    const MonoBitmapLoader& toMonoBitmap, std::u16string& openText);

// "Error：" (full-width colon) and the code, shown when the code is not 0.
std::u16string QrPictureErrorText(int code);

}  // namespace zoptra

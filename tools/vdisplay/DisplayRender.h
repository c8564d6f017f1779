#pragma once
// A picture of what the display shows, for people without the hardware: the header, main text
// and footer areas in their colours with their texts, the direct text at the cursor, a stored
// picture when one is shown, and the QR area.

#include <QImage>

#include "tools/vdisplay/DisplaySimulator.h"

namespace zoptra {

// Needs a QGuiApplication (for the fonts); returns a null image without one.
QImage RenderDisplay(const DisplaySimulator& display);

}  // namespace zoptra

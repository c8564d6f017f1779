#include "ui/pixels/QtPixels.h"

#include <algorithm>
#include <cstring>

namespace zoptra {

Pixels ToPixels(const QImage& image) {
    if (image.isNull()) {
        return {};
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Pixels out(argb.width(), argb.height(), 0);
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(out.Row(y), argb.constScanLine(y), std::size_t(out.width) * 4);
    }
    return out;
}

QImage ToImage(const Pixels& pixels) {
    if (pixels.IsNull()) {
        return {};
    }
    QImage argb(pixels.width, pixels.height, QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height; ++y) {
        std::memcpy(argb.scanLine(y), pixels.Row(y), std::size_t(pixels.width) * 4);
    }
    const bool opaque = std::all_of(pixels.argb.begin(), pixels.argb.end(),
                                    [](std::uint32_t p) { return AlphaOf(p) == 255; });
    return opaque ? argb.convertToFormat(QImage::Format_RGB888) : argb;
}

}  // namespace zoptra

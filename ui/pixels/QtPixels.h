#pragma once
// The one crossing between the window's pictures and geometry (QImage, QRect ...) and the pixel
// buffer and geometry of the layers below (imaging/Pixels.h, imaging/Geometry.h).

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "imaging/Geometry.h"
#include "imaging/Pixels.h"

namespace zoptra {

// Every pixel as 0xAARRGGBB, alpha not premultiplied; a null image gives an empty buffer.
Pixels ToPixels(const QImage& image);

// 24 bits per pixel when every pixel is opaque (what the dialog and the conversions make),
// 32 bits with alpha otherwise; an empty buffer gives a null image.
QImage ToImage(const Pixels& pixels);

inline PixelSize ToPixelSize(QSize s) {
    return {s.width(), s.height()};
}
inline PixelPoint ToPixelPoint(QPoint p) {
    return {p.x(), p.y()};
}
inline PixelRect ToPixelRect(QRect r) {
    return {r.left(), r.top(), r.width(), r.height()};
}
inline QSize ToQSize(PixelSize s) {
    return {s.width(), s.height()};
}
inline QPoint ToQPoint(PixelPoint p) {
    return {p.x(), p.y()};
}
inline QRect ToQRect(PixelRect r) {
    return {r.left(), r.top(), r.width(), r.height()};
}

}  // namespace zoptra

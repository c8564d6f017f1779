// The packed black-and-white bitmap of a QR picture.

#include <cstddef>

#include <QColor>
#include <QPainter>

#include "imaging/CropLayout.h"
#include "imaging/PictureBytes.h"
#include "imaging/PictureDecode.h"

namespace zoptra {
namespace {

// The QR area is 192 x 192; anything far beyond is a caller's mistake, not a picture.
constexpr int kMaxMonoSide = 4096;

std::string Fail(std::u16string* errText, std::u16string text) {
    if (errText != nullptr) {
        *errText = std::move(text);
    }
    return {};
}

// Transparent parts become white before the picture is reduced to two colours.
QImage OnWhite(const QImage& picture) {
    if (!picture.hasAlphaChannel()) {
        return picture;
    }
    QImage flat(picture.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    painter.end();
    return flat;
}

bool IsBlack(const uchar* rgb) {
    // Rec. 601 luminance below one half, in integers: 299 r + 587 g + 114 b < 128 * 1000.
    return 299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2] < 128000;
}

}  // namespace

std::string PictureToMonoBitmap(const std::u16string& fileName, int width, int height,
                                std::u16string* errText) {
    if (width <= 0 || height <= 0 || width > kMaxMonoSide || height > kMaxMonoSide) {
        return Fail(errText, u"Invalid bitmap size");
    }
    Result<QImage> picture = DecodePictureFile(fileName, ExtensionMatch::AnyCase);
    if (!picture) {
        return Fail(errText, picture.error());
    }
    QImage stretched(width, height, QImage::Format_RGB888);
    stretched.fill(Qt::white);
    DrawStretched(stretched, QRect(0, 0, width, height), OnWhite(picture.value()));

    std::string out;
    out.reserve(std::size_t(width) * std::size_t(height) / 8);
    unsigned byte = 0;
    int bit = 7;
    for (int y = 0; y < height; ++y) {
        const uchar* line = stretched.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (IsBlack(line + std::ptrdiff_t{3} * x)) {
                byte |= 1u << bit;
            }
            if (--bit < 0) {
                out.push_back(char(byte));
                byte = 0;
                bit = 7;
            }
        }
    }
    if (errText != nullptr) {
        *errText = u"OK";
    }
    return out;
}

}  // namespace zoptra

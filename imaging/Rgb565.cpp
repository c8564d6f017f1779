// Raw RGB565 pixel data of a bitmap, and the same bytes as a file.

#include <algorithm>
#include <cstddef>

#include "core/AtomicFile.h"
#include "core/Colour.h"
#include "imaging/PictureBytes.h"

namespace zoptra {

std::string BitmapToRgb565(const QImage& bitmap, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::string out(std::size_t(width) * std::size_t(height) * 2, '\0');
    if (out.empty() || bitmap.isNull()) {
        return out;
    }
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB888);
    const int rows = std::min(height, rgb.height());
    const int columns = std::min(width, rgb.width());
    for (int y = 0; y < rows; ++y) {
        const uchar* line = rgb.constScanLine(y);
        std::size_t at = std::size_t(y) * std::size_t(width) * 2;
        for (int x = 0; x < columns; ++x, at += 2) {
            const uchar* p = line + std::ptrdiff_t{3} * x;  // red, green, blue
            const std::int32_t colour =
                std::int32_t(p[0]) | std::int32_t(p[1]) << 8 | std::int32_t(p[2]) << 16;
            const std::uint16_t v = Rgb888To565(colour);
            out[at] = char(v & 0xFF);
            out[at + 1] = char(v >> 8);
        }
    }
    return out;
}

Status SaveBitmapAsRgb565File(const QImage& bitmap, int width, int height,
                              const std::u16string& fileName) {
    const std::string bytes = BitmapToRgb565(bitmap, width, height);
    return WriteFileAtomically(std::filesystem::path(fileName), bytes);
}

}  // namespace zoptra

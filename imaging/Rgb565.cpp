// Raw RGB565 pixel data of a bitmap, and the same bytes as a file.

#include <algorithm>
#include <cstddef>

#include "core/AtomicFile.h"
#include "core/Colour.h"
#include "core/PathText.h"
#include "imaging/PictureBytes.h"

namespace zoptra {

// The result has width * height * 2 bytes whatever the bitmap's size: the picture sits at the top
// left, what sticks out is cropped, and the part it does not reach stays 00 bytes. A negative side
// counts as 0 and gives an empty string.
std::string BitmapToRgb565(const Pixels& bitmap, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::string out(std::size_t(width) * std::size_t(height) * 2, '\0');
    if (out.empty() || bitmap.IsNull()) {
        return out;
    }
    const int rows = std::min(height, bitmap.height);
    const int columns = std::min(width, bitmap.width);
    for (int y = 0; y < rows; ++y) {
        const std::uint32_t* line = bitmap.Row(y);
        // Rows are spaced by the output width, not the bitmap's: at width 4, row 1 starts at byte
        // 8 even when the bitmap is 2 pixels wide.
        std::size_t at = std::size_t(y) * std::size_t(width) * 2;
        for (int x = 0; x < columns; ++x, at += 2) {
            const std::uint32_t p = line[x];
            // Red moves to the lowest byte and alpha is dropped: 0xFF112233 becomes 0x332211.
            const std::int32_t colour = std::int32_t(RedOf(p)) | std::int32_t(GreenOf(p)) << 8 |
                                        std::int32_t(BlueOf(p)) << 16;
            const std::uint16_t v = Rgb888To565(colour);
            // Low byte first: 0xF800 is stored as 00 F8.
            out[at] = char(v & 0xFF);
            out[at + 1] = char(v >> 8);
        }
    }
    return out;
}

Status SaveBitmapAsRgb565File(const Pixels& bitmap, int width, int height,
                              const std::u16string& fileName) {
    const std::string bytes = BitmapToRgb565(bitmap, width, height);
    return WriteFileAtomically(PathFromText(fileName), bytes);
}

}  // namespace zoptra

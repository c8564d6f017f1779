// JPEG file images for the display.

#include "imaging/JpegEncoder.h"
#include "imaging/PictureBytes.h"

namespace zoptra {

std::string BitmapToJpeg(const Pixels& bitmap, int width, int height, bool compress) {
    (void)width;
    (void)height;
    return EncodeBaselineJpeg(bitmap, compress ? kJpegCompressedQuality : kJpegQuality);
}

}  // namespace zoptra

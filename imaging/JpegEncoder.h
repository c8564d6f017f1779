#pragma once
// The JPEG encoder behind BitmapToJpeg (PictureBytes.h): a baseline colour JFIF file image of the
// whole picture, byte for byte what libjpeg writes after jpeg_set_defaults and
// jpeg_set_quality(quality, TRUE) for RGB input, so that every system the tool is built for
// sends the display the same bytes (libjpeg has no Windows build in Debian).

#include <string>

#include "imaging/Pixels.h"

namespace zoptra {

// quality 1 to 100 (outside: the nearest); alpha is ignored. An empty picture, or one wider or
// higher than 65535 pixels, gives an empty string.
std::string EncodeBaselineJpeg(const Pixels& picture, int quality);

}  // namespace zoptra

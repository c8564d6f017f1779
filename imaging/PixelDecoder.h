#pragma once
// The decoder behind DecodePicture: PNG, JPEG and BMP bytes to pixels, every allocation counted
// against a limit. The checks of the file's structure come first, in DecodePicture.

#include <cstddef>
#include <optional>
#include <string>

#include "core/Result.h"
#include "imaging/Geometry.h"
#include "imaging/Pixels.h"

namespace zoptra {

// The size the decoder reads from the header, or nothing when it does not know the bytes.
std::optional<PixelSize> DecoderPictureSize(const std::string& bytes);

// The decoded picture, or the decoder's reason. A 16-bit PNG keeps its channels' rounding
// (v * 255 / 65535 to the nearest); a 32-bit uncompressed BMP is opaque, its fourth byte unused.
Result<Pixels> DecodePixels(const std::string& bytes, std::size_t allocationLimit);

}  // namespace zoptra

#pragma once
// Decoding picture files and bytes with bounded memory. The decoder is chosen by the file
// name's extension; a claimed size over the limits is refused before any pixel is decoded.

#include <cstdint>
#include <string>

#include "core/Result.h"
#include "imaging/Pixels.h"

namespace zoptra {

enum class PictureFormat { None, Png, Jpeg, Bmp };

enum class ExtensionMatch {
    // ".png" ".PNG" ".jpg" ".JPG" ".bmp" ".BMP" only (the image conversion dialog).
    Exact,
    // .png .jpg .jpeg .bmp in any mixture of case (the QR picture).
    AnyCase,
};

PictureFormat PictureFormatOf(const std::u16string& fileName, ExtensionMatch match);

// Limits every decode obeys. The allocation limit counts every block the decoder holds at once
// (its pixels, the inflated rows of a PNG, the component planes of a JPEG); a picture inside the
// size limits stays below it (a 16-bit RGBA PNG of 50 million pixels peaks near 800 MiB).
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = 50'000'000;
inline constexpr int kDecoderAllocationLimitMiB = 1024;
inline constexpr std::int64_t kMaxPictureFileBytes = std::int64_t{128} << 20;

// The picture in bytes, decoded as format. Not a picture of that format, truncated, or a
// claimed size over the limits: the reason.
Result<Pixels> DecodePicture(const std::string& bytes, PictureFormat format);

// The picture file, decoded by the format its name gives under match. Missing, unreadable,
// too large, of an unknown extension, or not decodable: the reason, naming the file.
Result<Pixels> DecodePictureFile(const std::u16string& fileName, ExtensionMatch match);

}  // namespace zoptra

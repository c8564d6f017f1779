#pragma once
// Pictures become byte strings for the display: raw RGB565 pixels, a JPEG file image, or the
// packed black-and-white bitmap of a QR picture. Every function makes and frees its own
// temporary objects and reports failure as a value; nothing is thrown.

#include <string>

#include "core/Result.h"
#include "imaging/Pixels.h"

namespace zoptra {

inline constexpr int kJpegQuality = 90;
inline constexpr int kJpegCompressedQuality = 15;

// width x height 16-bit values, top row first, each row left to right, each value low byte
// first: (red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3). No header, no padding, so exactly
// 2 * width * height bytes; alpha is ignored. Pixels asked for outside the bitmap give 00 00
// (black), so the length never depends on the bitmap; a negative width or height counts as 0.
std::string BitmapToRgb565(const Pixels& bitmap, int width, int height);

// The bytes of BitmapToRgb565 written to fileName, replacing any old file. A failure names the
// file and leaves an old file as it was.
Status SaveBitmapAsRgb565File(const Pixels& bitmap, int width, int height,
                              const std::u16string& fileName);

// A complete baseline colour JFIF image of the whole bitmap at its own size (width and height
// are accepted and not used): the encoder's defaults, then quality 90, or 15 when compress is
// true, with baseline quantisation tables forced; not progressive, not grey scale; alpha is
// ignored. A null bitmap or an encoder failure gives an empty string.
std::string BitmapToJpeg(const Pixels& bitmap, int width, int height, bool compress);

// The black-and-white bitmap of a picture file stretched (aspect ratio not kept) over
// width x height pixels: pixels row by row from the top, eight to a byte, the first in bit 7,
// 1 for black. Bits run on across rows; an incomplete last byte is dropped, so the length is
// width * height / 8 rounded down. Transparent parts count as white; a pixel is black when its
// luminance is below one half. The format follows the extension (.png, .jpg, .jpeg, .bmp in
// any case). Missing, unknown, undecodable, truncated or oversized pictures give an empty
// string and, when errText is given, the reason.
std::string PictureToMonoBitmap(const std::u16string& fileName, int width, int height,
                                std::u16string* errText = nullptr);

}  // namespace zoptra

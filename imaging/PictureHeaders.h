#pragma once
// What a picture file says about itself before any pixel is decoded: the size it claims, and
// whether all of its data is there. The decoders fill a cut-off picture with grey or black
// instead of failing, and do not all report a size up front, so both are read here from the
// file's own structure.

#include <optional>
#include <string>

#include "imaging/Geometry.h"
#include "imaging/PictureDecode.h"

namespace zoptra {

// The width and height in the header of a PNG (IHDR), BMP (info header) or JPEG (first frame
// header); nothing when the header cannot be found.
std::optional<PixelSize> ClaimedPictureSize(const std::string& bytes, PictureFormat format);

// False when the file visibly ends early: a PNG without its end chunk, a JPEG without an
// end-of-image marker after its first scan, an uncompressed BMP with fewer pixel rows than
// announced. Bytes after the end are allowed.
bool PictureLooksComplete(const std::string& bytes, PictureFormat format);

// True when every critical chunk of a PNG (IHDR, PLTE, IDAT, IEND: a capital first letter)
// lies inside the file and carries its correct CRC-32; a damaged one fails the whole picture,
// a damaged ancillary chunk (text, colour profile) does not.
bool PngCriticalChunksIntact(const std::string& bytes);

// Every Huffman table a JPEG decoder could find in the bytes (a DHT segment wherever FF C4
// stands, between the scans of a progressive picture too) holds at most 256 codes. The
// decoder's table has room for no more; the counts of a broken file would make it write past.
bool JpegHuffmanTablesFit(const std::string& bytes);

}  // namespace zoptra

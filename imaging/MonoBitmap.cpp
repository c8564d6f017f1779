// The packed black-and-white bitmap of a QR picture.

#include <cstddef>
#include <cstdint>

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

bool IsBlack(std::uint32_t p) {
    // Rec. 601 luminance below one half, in integers: 299 r + 587 g + 114 b < 128 * 1000.
    return 299 * RedOf(p) + 587 * GreenOf(p) + 114 * BlueOf(p) < 128000;
}

}  // namespace

std::string PictureToMonoBitmap(const std::u16string& fileName, int width, int height,
                                std::u16string* errText) {
    if (width <= 0 || height <= 0 || width > kMaxMonoSide || height > kMaxMonoSide) {
        return Fail(errText, u"Invalid bitmap size");
    }
    Result<Pixels> picture = DecodePictureFile(fileName, ExtensionMatch::AnyCase);
    if (!picture) {
        return Fail(errText, picture.error());
    }
    Pixels flat = std::move(picture).value();
    for (std::uint32_t& p : flat.argb) {
        p = LaidOnWhite(p);
    }
    Pixels stretched(width, height, kOpaqueWhite);
    DrawStretched(stretched, PixelRect(0, 0, width, height), flat);

    std::string out;
    out.reserve(std::size_t(width) * std::size_t(height) / 8);
    unsigned byte = 0;
    int bit = 7;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* line = stretched.Row(y);
        for (int x = 0; x < width; ++x) {
            if (IsBlack(line[x])) {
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

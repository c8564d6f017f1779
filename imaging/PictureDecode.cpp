// Bounded picture decoding: the file's own structure is checked first, then the decoder runs
// with its allocations counted.

#include "imaging/PictureDecode.h"

#include "imaging/ByteStreams.h"
#include "imaging/PictureHeaders.h"
#include "imaging/PixelDecoder.h"

namespace zoptra {
namespace {

// Returns the last dot and what follows it, as a view into fileName, so the caller's string must
// outlive the result. A name that is nothing but ".png" counts as an extension too.
std::u16string_view ExtensionOf(const std::u16string& fileName) {
    const std::size_t dot = fileName.rfind(u'.');
    const std::size_t slash = fileName.find_last_of(u"/\\");
    // A dot before the last separator belongs to a folder: "a.b/c" has its dot at 1 and its slash
    // at 3, so it has no extension.
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) {
        return {};
    }
    return std::u16string_view(fileName).substr(dot);
}

// Folds only A to Z and leaves other characters alone, which is enough for the ASCII extensions it
// is compared with and keeps the result independent of the locale.
std::u16string Lower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c >= u'A' && c <= u'Z') {
            c = char16_t(c - u'A' + u'a');
        }
    }
    return out;
}

// The null result for None is what DecodePicture uses to refuse an unknown format, so a new format
// needs a name here as well as a signature below.
const char16_t* FormatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Png:
            return u"PNG";
        case PictureFormat::Jpeg:
            return u"JPEG";
        case PictureFormat::Bmp:
            return u"BMP";
        case PictureFormat::None:
            break;
    }
    return nullptr;
}

// The format's own signature, so that the decoder, which would recognise any of its formats,
// only sees the one the name gives.
bool HasSignature(const std::string& bytes, PictureFormat format) {
    // compare takes no more bytes than there are, so input shorter than the signature, even empty,
    // is simply unequal.
    switch (format) {
        case PictureFormat::Png:
            return bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0;
        case PictureFormat::Jpeg:
            return bytes.compare(0, 2, "\xFF\xD8") == 0;
        case PictureFormat::Bmp:
            return bytes.compare(0, 2, "BM") == 0;
        case PictureFormat::None:
            break;
    }
    return false;
}

std::u16string Number(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

bool Oversized(PixelSize size) {
    // Both tests are needed: 16384 x 16384 passes the side limit but has 268,435,456 pixels, while
    // 10000 x 5000 is exactly 50,000,000 and still allowed.
    return size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
           std::int64_t(size.width()) * size.height() > kMaxPicturePixels;
}

Result<Pixels> TooLarge(PixelSize size) {
    return Result<Pixels>::Fail(u"Picture too large: " + Number(size.width()) + u" x " +
                                Number(size.height()));
}

}  // namespace

// The two modes differ in more than case: ".jpeg" and ".Png" give None under Exact, yet both are
// accepted under AnyCase.
PictureFormat PictureFormatOf(const std::u16string& fileName, ExtensionMatch match) {
    const std::u16string_view ext = ExtensionOf(fileName);
    if (match == ExtensionMatch::Exact) {
        if (ext == u".png" || ext == u".PNG") {
            return PictureFormat::Png;
        }
        if (ext == u".jpg" || ext == u".JPG") {
            return PictureFormat::Jpeg;
        }
        if (ext == u".bmp" || ext == u".BMP") {
            return PictureFormat::Bmp;
        }
        return PictureFormat::None;
    }
    const std::u16string lower = Lower(ext);
    if (lower == u".png") {
        return PictureFormat::Png;
    }
    if (lower == u".jpg" || lower == u".jpeg") {
        return PictureFormat::Jpeg;
    }
    if (lower == u".bmp") {
        return PictureFormat::Bmp;
    }
    return PictureFormat::None;
}

// The checks run before the full decode and their order decides which reason is reported when
// several apply. Failures here carry no file name; DecodePictureFile adds it.
Result<Pixels> DecodePicture(const std::string& bytes, PictureFormat format) {
    const char16_t* name = FormatName(format);
    if (name == nullptr) {
        return Result<Pixels>::Fail(u"Unknown picture format");
    }
    // DecodePictureFile reads under this same limit; the test here covers callers that already
    // hold the bytes.
    if (std::int64_t(bytes.size()) > kMaxPictureFileBytes) {
        return Result<Pixels>::Fail(u"Picture file too large");
    }
    // The header's own claim first, then the decoder's.
    const std::optional<PixelSize> claimed = ClaimedPictureSize(bytes, format);
    // No claim is not yet a failure: the signature test and the decoder's own size below settle
    // it.
    if (claimed && Oversized(*claimed)) {
        return TooLarge(*claimed);
    }
    // Before the decoder reads even the header: it builds the tables on the way to the size.
    if (format == PictureFormat::Jpeg && !JpegHuffmanTablesFit(bytes)) {
        return Result<Pixels>::Fail(u"Cannot decode picture (a damaged Huffman table)");
    }
    // A wrong signature leaves size empty without calling the decoder, so a PNG renamed to .jpg
    // ends as "Not a JPEG picture".
    const std::optional<PixelSize> size =
        HasSignature(bytes, format) ? DecoderPictureSize(bytes) : std::nullopt;
    if (!size) {
        return Result<Pixels>::Fail(u"Not a " + std::u16string(name) + u" picture");
    }
    if (Oversized(*size)) {
        return TooLarge(*size);
    }
    if (!PictureLooksComplete(bytes, format)) {
        return Result<Pixels>::Fail(u"Truncated picture");
    }
    if (format == PictureFormat::Png && !PngCriticalChunksIntact(bytes)) {
        return Result<Pixels>::Fail(u"Cannot decode picture (a damaged chunk)");
    }
    Result<Pixels> pixels = DecodePixels(bytes, std::size_t{kDecoderAllocationLimitMiB} << 20);
    // A failed decode skips both of these tests and is returned unchanged at the end, with the
    // decoder's reason.
    if (pixels && (pixels->width <= 0 || pixels->height <= 0)) {
        return Result<Pixels>::Fail(u"Not a " + std::u16string(name) +
                                    u" picture (it has no pixels)");
    }
    // The limits are applied once more to the size really decoded, since the earlier tests saw
    // only what the headers announced.
    if (pixels && Oversized(PixelSize(pixels->width, pixels->height))) {
        return TooLarge(PixelSize(pixels->width, pixels->height));
    }
    return pixels;
}

// The format is settled from the name first, so a file with an unsupported extension is never
// read.
Result<Pixels> DecodePictureFile(const std::u16string& fileName, ExtensionMatch match) {
    const PictureFormat format = PictureFormatOf(fileName, match);
    if (format == PictureFormat::None) {
        return Result<Pixels>::Fail(u"Unsupported picture type: " + fileName);
    }
    Result<std::string> bytes = ReadFileLimited(fileName, kMaxPictureFileBytes);
    if (!bytes) {
        return Result<Pixels>::Fail(bytes.error());
    }
    Result<Pixels> image = DecodePicture(bytes.value(), format);
    // Appends the name to the bare reason, as in "Truncated picture: a.png"; a read error above is
    // passed on as it came.
    if (!image) {
        return Result<Pixels>::Fail(image.error() + u": " + fileName);
    }
    return image;
}

}  // namespace zoptra

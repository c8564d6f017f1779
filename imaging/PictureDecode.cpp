// Bounded picture decoding through QImageReader.

#include "imaging/PictureDecode.h"

#include <cstdlib>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "imaging/ByteStreams.h"

namespace zoptra {
namespace {

std::u16string_view ExtensionOf(const std::u16string& fileName) {
    const std::size_t dot = fileName.rfind(u'.');
    const std::size_t slash = fileName.find_last_of(u"/\\");
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) {
        return {};
    }
    return std::u16string_view(fileName).substr(dot);
}

std::u16string Lower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c >= u'A' && c <= u'Z') {
            c = char16_t(c - u'A' + u'a');
        }
    }
    return out;
}

const char* ReaderFormat(PictureFormat format) {
    switch (format) {
        case PictureFormat::Png:
            return "png";
        case PictureFormat::Jpeg:
            return "jpeg";
        case PictureFormat::Bmp:
            return "bmp";
        case PictureFormat::None:
            break;
    }
    return nullptr;
}

bool SizeWithinLimits(QSize size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxPictureSide &&
           size.height() <= kMaxPictureSide &&
           std::int64_t(size.width()) * size.height() <= kMaxPicturePixels;
}

unsigned Byte(const std::string& s, std::size_t at) {
    return static_cast<unsigned char>(s[at]);
}

std::uint32_t Le32(const std::string& s, std::size_t at) {
    return Byte(s, at) | Byte(s, at + 1) << 8 | Byte(s, at + 2) << 16 |
           std::uint32_t(Byte(s, at + 3)) << 24;
}

// The decoders fill a cut-off picture with grey or black instead of failing, so truncation is
// told from the file's own structure.
//
// A JPEG: the marker segments up to the first start of scan are skipped by their lengths (an
// embedded thumbnail stays inside its segment); after that scan an end-of-image marker must
// follow. Entropy-coded data never holds FF D9, and bytes after the marker are allowed.
bool JpegIsComplete(const std::string& bytes) {
    if (bytes.size() < 4 || Byte(bytes, 0) != 0xFF || Byte(bytes, 1) != 0xD8) {
        return false;
    }
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (Byte(bytes, at) != 0xFF) {
            return false;
        }
        const unsigned marker = Byte(bytes, at + 1);
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0xDA) {
            return bytes.find("\xFF\xD9", at + 2) != std::string::npos;
        }
        at += 2 + (Byte(bytes, at + 2) << 8 | Byte(bytes, at + 3));
    }
    return false;
}

// An uncompressed BMP: the pixel rows the header announces must all be there.
bool BmpIsComplete(const std::string& bytes) {
    if (bytes.size() < 26) {
        return false;
    }
    const std::uint32_t dataAt = Le32(bytes, 10);
    const std::uint32_t headerSize = Le32(bytes, 14);
    std::int64_t width = 0;
    std::int64_t height = 0;
    unsigned bits = 0;
    std::uint32_t compression = 0;
    if (headerSize == 12) {
        width = Byte(bytes, 18) | Byte(bytes, 19) << 8;
        height = Byte(bytes, 20) | Byte(bytes, 21) << 8;
        bits = Byte(bytes, 24) | Byte(bytes, 25) << 8;
    } else if (headerSize >= 40 && bytes.size() >= 34) {
        width = std::int32_t(Le32(bytes, 18));
        height = std::int32_t(Le32(bytes, 22));
        bits = Byte(bytes, 28) | Byte(bytes, 29) << 8;
        compression = Le32(bytes, 30);
    } else {
        return false;
    }
    if (compression != 0 && compression != 3) {
        return true;  // run-length data: its length is not known from the header
    }
    const std::int64_t rowBytes = (std::abs(width) * bits + 31) / 32 * 4;
    return std::int64_t(dataAt) + rowBytes * std::abs(height) <= std::int64_t(bytes.size());
}

}  // namespace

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

Result<QImage> DecodePicture(const std::string& bytes, PictureFormat format) {
    const char* readerFormat = ReaderFormat(format);
    if (readerFormat == nullptr) {
        return Result<QImage>::Fail(u"Unknown picture format");
    }
    if (std::int64_t(bytes.size()) > kMaxPictureFileBytes) {
        return Result<QImage>::Fail(u"Picture file too large");
    }
    QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader::setAllocationLimit(kDecoderAllocationLimitMiB);
    QImageReader reader(&buffer, readerFormat);
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead()) {
        return Result<QImage>::Fail(u"Not a " + QString(readerFormat).toUpper().toStdU16String() +
                                    u" picture");
    }
    const QSize claimed = reader.size();
    if (claimed.isValid() && !SizeWithinLimits(claimed)) {
        return Result<QImage>::Fail(u"Picture too large: " +
                                    QString::number(claimed.width()).toStdU16String() + u" x " +
                                    QString::number(claimed.height()).toStdU16String());
    }
    if ((format == PictureFormat::Jpeg && !JpegIsComplete(bytes)) ||
        (format == PictureFormat::Bmp && !BmpIsComplete(bytes))) {
        return Result<QImage>::Fail(u"Truncated picture");
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return Result<QImage>::Fail(u"Cannot decode picture (" +
                                    reader.errorString().toStdU16String() + u")");
    }
    if (!SizeWithinLimits(image.size())) {
        return Result<QImage>::Fail(u"Picture too large");
    }
    return Result<QImage>::Ok(std::move(image));
}

Result<QImage> DecodePictureFile(const std::u16string& fileName, ExtensionMatch match) {
    const PictureFormat format = PictureFormatOf(fileName, match);
    if (format == PictureFormat::None) {
        return Result<QImage>::Fail(u"Unsupported picture type: " + fileName);
    }
    Result<std::string> bytes = ReadFileLimited(fileName, kMaxPictureFileBytes);
    if (!bytes) {
        return Result<QImage>::Fail(bytes.error());
    }
    Result<QImage> image = DecodePicture(bytes.value(), format);
    if (!image) {
        return Result<QImage>::Fail(image.error() + u": " + fileName);
    }
    return image;
}

}  // namespace zoptra

// Bounded picture decoding through QImageReader.

#include "imaging/PictureDecode.h"

#include <mutex>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "imaging/ByteStreams.h"
#include "imaging/PictureHeaders.h"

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

bool Oversized(QSize size) {
    return size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
           std::int64_t(size.width()) * size.height() > kMaxPicturePixels;
}

Result<QImage> TooLarge(QSize size) {
    return Result<QImage>::Fail(u"Picture too large: " +
                                QString::number(size.width()).toStdU16String() + u" x " +
                                QString::number(size.height()).toStdU16String());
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
    // The header's own claim first, then the decoder's where it gives one.
    const std::optional<QSize> claimed = ClaimedPictureSize(bytes, format);
    if (claimed && Oversized(*claimed)) {
        return TooLarge(*claimed);
    }
    // Qt keeps the limit process-wide; set it once, so decodes on several threads do not race.
    static std::once_flag limitSet;
    std::call_once(limitSet, [] { QImageReader::setAllocationLimit(kDecoderAllocationLimitMiB); });
    QImageReader reader(&buffer, readerFormat);
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead()) {
        return Result<QImage>::Fail(u"Not a " + QString(readerFormat).toUpper().toStdU16String() +
                                    u" picture");
    }
    if (reader.size().isValid() && Oversized(reader.size())) {
        return TooLarge(reader.size());
    }
    if (!PictureLooksComplete(bytes, format)) {
        return Result<QImage>::Fail(u"Truncated picture");
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return Result<QImage>::Fail(u"Cannot decode picture (" +
                                    reader.errorString().toStdU16String() + u")");
    }
    if (Oversized(image.size())) {
        return TooLarge(image.size());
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

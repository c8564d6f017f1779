// The decoders of imaging/ against the window toolkit's own, which decoded every picture before:
// the same files must give the same pixels, except where a JPEG decoder's own rounding shows
// (the figures are printed and bounded here).

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "imaging/PictureBytes.h"
#include "imaging/PictureDecode.h"
#include "tests/imaging/TestPictures.h"
#include "ui/pixels/QtPixels.h"

namespace zoptra {
namespace {

std::string Written(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality)) << format;
    return bytes.toStdString();
}

// How the toolkit decoded a file: its reader by format, no format detection.
QImage ToolkitDecoded(const std::string& bytes, const char* format) {
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage Gradient(int w, int h) {
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x + y) * 255 / (w + h)));
        }
    }
    return image;
}

QImage WithAlpha(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y,
                           qRgba(x * 7 % 256, y * 13 % 256, (x ^ y) & 0xFF, (x + 3 * y) % 256));
        }
    }
    return image;
}

struct Difference {
    long pixels = 0;  // pixels with any channel different
    int most = 0;     // the largest difference of one channel
};

Difference Compare(const Pixels& a, const Pixels& b) {
    Difference d;
    for (std::size_t i = 0; i < a.argb.size(); ++i) {
        int most = 0;
        for (int shift : {0, 8, 16, 24}) {
            most = std::max(
                most, std::abs(int(a.argb[i] >> shift & 0xFF) - int(b.argb[i] >> shift & 0xFF)));
        }
        d.pixels += most > 0;
        d.most = std::max(d.most, most);
    }
    return d;
}

struct ParityCase {
    const char* name;
    std::string bytes;
    PictureFormat format;
    const char* reader;
    int mostAllowed;  // 0: every pixel equal
};

TEST(DecoderParity, GivesTheToolkitsPixels) {
    const QImage coded = ToImage(test::ColumnCoded(300, 37));
    const QImage noise = ToImage(test::Noise(64, 48));
    const QImage gradient = Gradient(203, 97);
    QImage grey = gradient.convertToFormat(QImage::Format_Grayscale8);
    QImage indexed = gradient.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QImage deep = WithAlpha(61, 33).convertToFormat(QImage::Format_RGBA64);
    const ParityCase cases[] = {
        {"png rgb", Written(coded, "PNG"), PictureFormat::Png, "png", 0},
        {"png rgba", Written(WithAlpha(61, 33), "PNG"), PictureFormat::Png, "png", 0},
        {"png grey", Written(grey, "PNG"), PictureFormat::Png, "png", 0},
        {"png palette", Written(indexed, "PNG"), PictureFormat::Png, "png", 0},
        {"png 16 bits", Written(deep, "PNG"), PictureFormat::Png, "png", 0},
        {"png of another encoder", test::Encoded(test::Noise(40, 30), "PNG"), PictureFormat::Png,
         "png", 0},
        {"bmp 24 bits", Written(coded, "BMP"), PictureFormat::Bmp, "bmp", 0},
        {"bmp palette", Written(indexed, "BMP"), PictureFormat::Bmp, "bmp", 0},
        {"bmp of another encoder", test::Encoded(test::Noise(41, 29), "BMP"), PictureFormat::Bmp,
         "bmp", 0},
        {"jpeg gradient q75", Written(gradient, "JPG", 75), PictureFormat::Jpeg, "jpeg", 3},
        {"jpeg noise q90", Written(noise, "JPG", 90), PictureFormat::Jpeg, "jpeg", 3},
        {"jpeg grey", Written(grey, "JPG", 90), PictureFormat::Jpeg, "jpeg", 3},
        {"jpeg of the tool", BitmapToJpeg(ToPixels(coded), 0, 0, false), PictureFormat::Jpeg,
         "jpeg", 3},
        {"jpeg of another encoder", test::Encoded(test::Noise(40, 30), "JPG"), PictureFormat::Jpeg,
         "jpeg", 3},
    };
    for (const ParityCase& c : cases) {
        const QImage toolkit = ToolkitDecoded(c.bytes, c.reader);
        ASSERT_FALSE(toolkit.isNull()) << c.name;
        const Result<Pixels> ours = DecodePicture(c.bytes, c.format);
        ASSERT_TRUE(ours.ok()) << c.name;
        const Pixels expected = ToPixels(toolkit);
        ASSERT_EQ(ours->width, expected.width) << c.name;
        ASSERT_EQ(ours->height, expected.height) << c.name;
        const Difference d = Compare(*ours, expected);
        std::cout << c.name << ": " << d.pixels << " of " << expected.argb.size()
                  << " pixels differ, by at most " << d.most << "\n";
        EXPECT_LE(d.most, c.mostAllowed) << c.name;
        // What the display gets: the toolkit made RGB565 from the picture as 24 bits.
        const std::string slot = BitmapToRgb565(*ours, ours->width, ours->height);
        const std::string before = BitmapToRgb565(
            ToPixels(toolkit.convertToFormat(QImage::Format_RGB888)), ours->width, ours->height);
        long differ = 0;
        for (std::size_t i = 0; i < slot.size(); i += 2) {
            differ += slot.compare(i, 2, before, i, 2) != 0;
        }
        std::cout << "  RGB565: " << differ << " of " << slot.size() / 2 << " values differ\n";
        if (c.mostAllowed == 0) {
            EXPECT_EQ(slot, before) << c.name;
        }
    }
}

// A transparent pixel laid on white as the toolkit's painter lays it, for every colour value
// and every alpha.
TEST(DecoderParity, LaysTransparencyOnWhiteAsThePainterDoes) {
    QImage all(256, 256, QImage::Format_ARGB32);
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) {
            all.setPixel(c, a, qRgba(c, 255 - c, c / 2, a));
        }
    }
    QImage flat(all.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, all);
    painter.end();
    const Pixels source = ToPixels(all);
    const Pixels painted = ToPixels(flat);
    long differ = 0;
    for (std::size_t i = 0; i < source.argb.size(); ++i) {
        differ += LaidOnWhite(source.argb[i]) != painted.argb[i];
    }
    EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace zoptra

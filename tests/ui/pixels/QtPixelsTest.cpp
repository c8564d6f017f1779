#include <gtest/gtest.h>

#include "tests/imaging/TestPictures.h"
#include "ui/pixels/QtPixels.h"

namespace zoptra {
namespace {

TEST(QtPixels, CarriesEveryChannelBothWays) {
    QImage image(3, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(1, 2, 3, 4));
    image.setPixel(1, 0, qRgba(200, 100, 50, 0));  // colour under full transparency kept
    image.setPixel(2, 0, qRgba(255, 255, 255, 255));
    image.setPixel(0, 1, qRgba(0, 0, 0, 255));
    image.setPixel(1, 1, qRgba(17, 34, 51, 128));
    image.setPixel(2, 1, qRgba(9, 8, 7, 254));
    const Pixels pixels = ToPixels(image);
    ASSERT_EQ(pixels.width, 3);
    ASSERT_EQ(pixels.height, 2);
    EXPECT_EQ(pixels.At(0, 0), Argb(4, 1, 2, 3));
    EXPECT_EQ(pixels.At(1, 0), Argb(0, 200, 100, 50));
    EXPECT_EQ(pixels.At(1, 1), Argb(128, 17, 34, 51));
    EXPECT_EQ(pixels.At(2, 1), Argb(254, 9, 8, 7));
    const QImage back = ToImage(pixels);
    EXPECT_EQ(back.format(), QImage::Format_ARGB32);
    EXPECT_EQ(back, image);
}

TEST(QtPixels, OpaquePicturesComeBackWith24BitsAndOtherFormatsAreRead) {
    const Pixels coded = test::ColumnCoded(300, 5);
    const QImage image = ToImage(coded);
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    EXPECT_EQ(image.pixel(299, 4), qRgb(299 & 0xFF, 1, 4));
    EXPECT_EQ(ToPixels(image), coded);
    // premultiplied and grey pictures are read as their colours
    EXPECT_EQ(ToPixels(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)), coded);
    QImage grey(1, 1, QImage::Format_Grayscale8);
    grey.fill(QColor(90, 90, 90));
    EXPECT_EQ(ToPixels(grey).At(0, 0), Argb(255, 90, 90, 90));
    EXPECT_TRUE(ToPixels(QImage()).IsNull());
    EXPECT_TRUE(ToImage(Pixels()).isNull());
}

TEST(QtPixels, GeometryCrossesUnchanged) {
    const QRect r(-3, 7, 20, 11);
    EXPECT_EQ(ToQRect(ToPixelRect(r)), r);
    EXPECT_EQ(ToPixelRect(r).right(), r.right());
    EXPECT_EQ(ToPixelRect(r).bottom(), r.bottom());
    EXPECT_EQ(ToQSize(ToPixelSize(QSize(884, 662))), QSize(884, 662));
    EXPECT_EQ(ToQPoint(ToPixelPoint(QPoint(-5, 9))), QPoint(-5, 9));
}

}  // namespace
}  // namespace zoptra

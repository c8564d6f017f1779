#include <gtest/gtest.h>

#include <QPainter>

#include "imaging/PictureBytes.h"
#include "tests/imaging/TestPictures.h"

namespace zoptra {
namespace {

class MonoBitmap : public testing::Test {
  protected:
    std::u16string Png(const QString& name, const QImage& image) {
        return files_.Write(name, test::Encoded(image, "PNG"));
    }
    test::TempFiles files_;
};

TEST_F(MonoBitmap, WhiteIsZeroBitsAndBlackIsOneBits) {
    EXPECT_EQ(PictureToMonoBitmap(Png("w.png", test::Filled(50, 50, Qt::white)), 192, 192),
              std::string(4608, '\x00'));
    EXPECT_EQ(PictureToMonoBitmap(Png("b.png", test::Filled(50, 50, Qt::black)), 192, 192),
              std::string(4608, '\xFF'));
}

TEST_F(MonoBitmap, LeftHalfBlackGivesTwelveFullBytesPerRow) {
    QImage half = test::Filled(192, 192, Qt::white);
    QPainter(&half).fillRect(0, 0, 96, 192, Qt::black);
    std::string row = std::string(12, '\xFF') + std::string(12, '\x00');
    std::string expected;
    for (int y = 0; y < 192; ++y) {
        expected += row;
    }
    EXPECT_EQ(PictureToMonoBitmap(Png("half.png", half), 192, 192), expected);
}

TEST_F(MonoBitmap, FirstPixelIsTheHighBitAndAnIncompleteByteIsDropped) {
    QImage stripes(10, 1, QImage::Format_RGB888);
    for (int x = 0; x < 10; ++x) {
        stripes.setPixelColor(x, 0, x % 2 == 0 ? Qt::black : Qt::white);
    }
    EXPECT_EQ(PictureToMonoBitmap(Png("s.png", stripes), 10, 1), "\xAA");
}

TEST_F(MonoBitmap, BitsRunOnAcrossRows) {
    // 12 x 2: pixels 0..11 of row 0 then row 1 in one bit stream, 24 bits = 3 bytes.
    QImage image = test::Filled(12, 2, Qt::white);
    image.setPixelColor(11, 0, Qt::black);  // stream bit 11: byte 1, mask 0x10
    image.setPixelColor(0, 1, Qt::black);   // stream bit 12: byte 1, mask 0x08
    EXPECT_EQ(PictureToMonoBitmap(Png("r.png", image), 12, 2), std::string("\x00\x18\x00", 3));
}

TEST_F(MonoBitmap, StretchesWithoutKeepingTheAspectRatio) {
    // Letter-boxing a 400 x 100 picture would leave white rows at the top; stretched, its black
    // top half fills the top half of the square.
    QImage wide = test::Filled(400, 100, Qt::white);
    QPainter(&wide).fillRect(0, 0, 400, 50, Qt::black);
    const std::string bits = PictureToMonoBitmap(Png("wide.png", wide), 192, 192);
    ASSERT_EQ(bits.size(), 4608u);
    EXPECT_EQ(bits.substr(0, 96 * 24), std::string(96 * 24, '\xFF'));
    EXPECT_EQ(bits.substr(96 * 24), std::string(96 * 24, '\x00'));
}

TEST_F(MonoBitmap, TransparentIsWhiteAndDarkColoursAreBlack) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));  // transparent black
    image.setPixel(1, 0, qRgb(20, 20, 160));  // dark blue
    const std::string bits = PictureToMonoBitmap(Png("t.png", image), 8, 1);
    EXPECT_EQ(bits, "\x0F");
}

TEST_F(MonoBitmap, ReadsEveryOfferedTypeInAnyCase) {
    const QImage black = test::Filled(8, 8, Qt::black);
    for (const char* name : {"a.PNG", "b.Jpeg", "c.jpg", "d.BMP"}) {
        const char* format = QString(name).endsWith("PNG", Qt::CaseInsensitive)   ? "PNG"
                             : QString(name).endsWith("BMP", Qt::CaseInsensitive) ? "BMP"
                                                                                  : "JPG";
        const std::u16string file = files_.Write(name, test::Encoded(black, format));
        EXPECT_EQ(PictureToMonoBitmap(file, 8, 8), std::string(8, '\xFF')) << name;
    }
}

TEST_F(MonoBitmap, BadPicturesGiveNothingAndAReason) {
    const std::string png = test::Encoded(test::Filled(40, 40, Qt::black), "PNG");
    struct Case {
        std::u16string file;
        int width, height;
    } cases[] = {
        {files_.Path("missing.png"), 192, 192},
        {files_.Write("text.png", "not a picture at all"), 192, 192},
        {files_.Write("cut.png", png.substr(0, png.size() / 2)), 192, 192},
        {files_.Write("pic.gif", png), 192, 192},
        {files_.Write("ok.png", png), 0, 192},
        {files_.Write("ok2.png", png), 192, 100000},
    };
    for (const Case& c : cases) {
        std::u16string why;
        EXPECT_EQ(PictureToMonoBitmap(c.file, c.width, c.height, &why), "");
        EXPECT_FALSE(why.empty());
        EXPECT_NE(why, u"OK");
    }
}

}  // namespace
}  // namespace zoptra

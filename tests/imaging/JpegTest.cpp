/*
 * Encodes pictures with BitmapToJpeg and examines the result in two ways. ReadMarkers walks the
 * segment headers to give the frame type, size and quantisation, while DecodePicture turns the
 * bytes back into pixels to check colours. Because JPEG is lossy, colours are compared within a
 * tolerance and sizes exactly.
 */
#include <gtest/gtest.h>

#include "core/Utf.h"
#include "imaging/Geometry.h"
#include "imaging/PictureBytes.h"
#include "imaging/PictureDecode.h"
#include "tests/imaging/TestPictures.h"

namespace zoptra {
namespace {

// What the markers of a JPEG file image say, read straight from its bytes.
struct JpegMarkers {
    bool startsWithSoi = false;
    bool endsWithEoi = false;
    bool jfif = false;
    bool baseline = false;     // SOF0
    bool progressive = false;  // SOF2
    int width = 0, height = 0, components = 0;
    int firstLuminanceQuant = -1;  // first entry of quantisation table 0
};

// Hops from segment to segment, starting after the two SOI bytes. Fields whose segment is not met
// keep their defaults, so a broken or empty string gives a struct that fails the checks instead of
// a crash.
JpegMarkers ReadMarkers(const std::string& s) {
    JpegMarkers m;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    m.startsWithSoi = s.size() > 4 && byte(0) == 0xFF && byte(1) == 0xD8;
    m.endsWithEoi = s.size() > 4 && byte(s.size() - 2) == 0xFF && byte(s.size() - 1) == 0xD9;
    std::size_t i = 2;
    while (i + 4 <= s.size() && byte(i) == 0xFF) {
        const int marker = byte(i + 1);
        // The length is big-endian and counts its own two bytes but not the two marker bytes,
        // hence the step of 2 + length at the end of the loop.
        const std::size_t length = std::size_t(byte(i + 2) << 8 | byte(i + 3));
        if (i + 2 + length > s.size()) {
            break;
        }
        const std::size_t body = i + 4;
        if (marker == 0xE0) {
            // The explicit count of 5 keeps the closing NUL in the comparison; a plain literal
            // would stop before it.
            m.jfif = s.compare(body, 5, std::string("JFIF\0", 5)) == 0;
        } else if (marker == 0xDB && (byte(body) & 0x0F) == 0 && m.firstLuminanceQuant < 0) {
            // The low four bits of the first body byte are the table number, so the entries start
            // one byte later.
            m.firstLuminanceQuant = byte(body + 1);
        } else if (marker == 0xC0 || marker == 0xC2) {
            (marker == 0xC0 ? m.baseline : m.progressive) = true;
            // Body byte 0 is the sample precision; height comes before width, both big-endian.
            m.height = byte(body + 1) << 8 | byte(body + 2);
            m.width = byte(body + 3) << 8 | byte(body + 4);
            m.components = byte(body + 5);
        } else if (marker == 0xDA) {
            break;  // entropy-coded data follows
        }
        i += 2 + length;
    }
    return m;
}

TEST(Jpeg, IsABaselineColourJfifAtTheBitmapsOwnSize) {
    // width and height are not used: 800 x 360 stays 800 x 360 when 800 x 320 is asked for.
    const std::string jpeg = BitmapToJpeg(test::ColumnCoded(800, 360), 800, 320, false);
    const JpegMarkers m = ReadMarkers(jpeg);
    EXPECT_TRUE(m.startsWithSoi);
    EXPECT_TRUE(m.endsWithEoi);
    EXPECT_TRUE(m.jfif);
    EXPECT_TRUE(m.baseline);
    EXPECT_FALSE(m.progressive);
    EXPECT_EQ(m.components, 3);
    EXPECT_EQ(m.width, 800);
    EXPECT_EQ(m.height, 360);

    const Result<Pixels> back = DecodePicture(jpeg, PictureFormat::Jpeg);
    // ASSERT ends the test here, since back-> below needs a decoded picture.
    ASSERT_TRUE(back.ok()) << Utf16ToUtf8(back.error());
    EXPECT_EQ(PixelSize(back->width, back->height), PixelSize(800, 360));
    // colour: red grows along the row, blue down the columns
    EXPECT_NEAR(RedOf(back->At(200, 100)), 200, 8);
    EXPECT_NEAR(BlueOf(back->At(200, 100)), 100, 8);
}

TEST(Jpeg, QualityPicksTheScaledStandardTables) {
    // The standard luminance table starts with 16; quality q >= 50 scales it by (200 - 2q)%,
    // q < 50 by (5000 / q)%, rounded: 90 gives 3, 15 gives 53.
    const Pixels image = test::Noise(64, 48);
    // In whole numbers: 200 - 180 = 20%, and (16 * 20 + 50) / 100 = 3.
    EXPECT_EQ(ReadMarkers(BitmapToJpeg(image, 64, 48, false)).firstLuminanceQuant, 3);
    // In whole numbers: 5000 / 15 = 333%, and (16 * 333 + 50) / 100 = 53.
    EXPECT_EQ(ReadMarkers(BitmapToJpeg(image, 64, 48, true)).firstLuminanceQuant, 53);
    EXPECT_LT(BitmapToJpeg(image, 64, 48, true).size(), BitmapToJpeg(image, 64, 48, false).size());
}

TEST(Jpeg, KeepsColours) {
    const std::string jpeg =
        BitmapToJpeg(test::Filled(32, 16, test::Rgb(220, 30, 40)), 32, 16, false);
    const Result<Pixels> back = DecodePicture(jpeg, PictureFormat::Jpeg);
    ASSERT_TRUE(back.ok());
    // Red and blue lie far apart, so swapped channels would miss the tolerance of 6 by a wide
    // margin.
    const std::uint32_t middle = back->At(16, 8);
    EXPECT_NEAR(RedOf(middle), 220, 6);
    EXPECT_NEAR(GreenOf(middle), 30, 6);
    EXPECT_NEAR(BlueOf(middle), 40, 6);
}

TEST(Jpeg, NullBitmapGivesNothing) {
    EXPECT_EQ(BitmapToJpeg(Pixels(), 10, 10, false), "");
}

TEST(Jpeg, OddSizesEncode) {
    for (const PixelSize size :
         {PixelSize(1, 1), PixelSize(17, 3), PixelSize(130, 80), PixelSize(274, 80)}) {
        // The frame must state the true size, not one padded to whole blocks: 17 x 3 stays 17 x 3.
        // The zeros passed as width and height must not matter.
        const JpegMarkers m =
            ReadMarkers(BitmapToJpeg(test::Noise(size.width(), size.height()), 0, 0, false));
        EXPECT_EQ(PixelSize(m.width, m.height), size);
        EXPECT_TRUE(m.endsWithEoi);
    }
}

}  // namespace
}  // namespace zoptra

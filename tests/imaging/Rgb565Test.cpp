/*
 * Checks the conversion of pictures to 16-bit pixels with 5 bits of red, 6 of green and 5 of blue,
 * in memory and then saved to a file. Single colours fix the bit layout, marked pixels in larger
 * pictures fix the row order and cropping, and the file tests compare what was saved with the
 * in-memory result.
 */
#include <gtest/gtest.h>

#include "imaging/ByteStreams.h"
#include "imaging/PictureBytes.h"
#include "tests/core/TestNames.h"
#include "tests/imaging/TestPictures.h"

namespace zoptra {
namespace {

// The colour put in and the two bytes expected, in the order they are stored.
struct PixelCase {
    int red, green, blue;
    unsigned char low, high;
};

class Rgb565Pixel : public testing::TestWithParam<PixelCase> {};

TEST_P(Rgb565Pixel, IsStoredLowByteFirst) {
    const PixelCase c = GetParam();
    const Pixels pixel =
        test::Filled(1, 1, test::Rgb(unsigned(c.red), unsigned(c.green), unsigned(c.blue)));
    const std::string bytes = BitmapToRgb565(pixel, 1, 1);
    ASSERT_EQ(bytes.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), c.low);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), c.high);
}

// Worked through for 0x12, 0x34, 0x56: red 0x12 >> 3 = 2, green 0x34 >> 2 = 13, blue 0x56 >> 3 =
// 10. Then 2 << 11 | 13 << 5 | 10 = 0x11AA, stored as AA 11.
INSTANTIATE_TEST_SUITE_P(
    Colours, Rgb565Pixel,
    testing::Values(PixelCase{255, 0, 0, 0x00, 0xF8}, PixelCase{0, 255, 0, 0xE0, 0x07},
                    PixelCase{0, 0, 255, 0x1F, 0x00}, PixelCase{255, 255, 255, 0xFF, 0xFF},
                    PixelCase{0, 0, 0, 0x00, 0x00}, PixelCase{0x12, 0x34, 0x56, 0xAA, 0x11},
                    PixelCase{128, 128, 128, 0x10, 0x84},
                    // low bits are cut, never rounded up
                    PixelCase{7, 3, 7, 0x00, 0x00}),
    [](const auto& p) {
        // gtest wants unique names of letters and digits, so two cases must not share a colour.
        return "Red" + std::to_string(p.param.red) + "Green" + std::to_string(p.param.green) +
               "Blue" + std::to_string(p.param.blue);
    });

// Positions count from 1, so pixel (x, y) of a panel 800 wide starts at (y * 800 + x) * 2 + 1:
// (799, 0) is at 1599 and (0, 1) at 1601. Position 0 would index before the string.
unsigned Value(const std::string& bytes, std::size_t firstByteFromOne) {
    return static_cast<unsigned char>(bytes[firstByteFromOne - 1]) |
           static_cast<unsigned char>(bytes[firstByteFromOne]) << 8;
}

TEST(Rgb565, FullPanelIsRowsTopDownWithoutPadding) {
    Pixels panel = test::Filled(800, 480, test::kBlack);
    panel.At(0, 0) = test::Rgb(255, 0, 0);
    panel.At(799, 0) = test::Rgb(0, 255, 0);
    panel.At(0, 1) = test::Rgb(0, 0, 255);
    panel.At(799, 479) = test::Rgb(255, 255, 255);
    const std::string bytes = BitmapToRgb565(panel, 800, 480);
    // 800 * 480 pixels of 2 bytes; padding at the row ends would make it longer.
    ASSERT_EQ(bytes.size(), 768000u);
    EXPECT_EQ(Value(bytes, 1), 0xF800u);
    EXPECT_EQ(Value(bytes, 1599), 0x07E0u);
    EXPECT_EQ(Value(bytes, 1601), 0x001Fu);
    EXPECT_EQ(Value(bytes, 767999), 0xFFFFu);
    EXPECT_EQ(Value(bytes, 3), 0u);
}

TEST(Rgb565, TakesTheTopLeftPartOfALargerBitmap) {
    Pixels bitmap = test::Filled(10, 10, test::kBlack);
    bitmap.At(2, 1) = test::kWhite;  // inside the 3 x 2 part: byte pair 6
    bitmap.At(3, 0) = test::kWhite;  // outside it
    const std::string bytes = BitmapToRgb565(bitmap, 3, 2);
    ASSERT_EQ(bytes.size(), 12u);
    // Pixel (2, 1) is number 1 * 3 + 2 = 5 from zero, so it takes bytes 10 and 11. If source rows
    // were read on without skipping their remainder, the white pixel (3, 0) would appear at bytes
    // 6 and 7.
    EXPECT_EQ(bytes, std::string(10, '\0') + "\xFF\xFF");
}

TEST(Rgb565, ReadsAnyPixelFormatAsItsColours) {
    Pixels argb(2, 1, test::kBlack);
    argb.At(0, 0) = test::Rgb(255, 0, 0);
    argb.At(1, 0) = test::Rgb(0, 0, 255);
    EXPECT_EQ(BitmapToRgb565(argb, 2, 1), std::string("\x00\xF8\x1F\x00", 4));
}

TEST(Rgb565, SizeBeyondTheBitmapKeepsTheLengthAndGivesBlack) {
    const Pixels small = test::Filled(2, 2, test::kWhite);
    const std::string bytes = BitmapToRgb565(small, 3, 3);
    // The length follows the size asked for, 3 * 3 * 2, and not the 2 x 2 source, so the rows keep
    // their places.
    ASSERT_EQ(bytes.size(), 18u);
    EXPECT_EQ(bytes.substr(0, 4), "\xFF\xFF\xFF\xFF");
    EXPECT_EQ(bytes.substr(4, 2), std::string(2, '\0'));   // column 2 of row 0
    EXPECT_EQ(bytes.substr(12, 6), std::string(6, '\0'));  // row 2
    EXPECT_EQ(BitmapToRgb565(small, -1, 5), "");
    EXPECT_EQ(BitmapToRgb565(Pixels(), 1, 1), std::string(2, '\0'));
}

TEST(Rgb565File, HoldsTheSameBytesAndReplacesAnOldFile) {
    test::TempFiles files;
    // The old file is longer than the 38400 new bytes, so a tail left over from it would show in
    // the size.
    const std::u16string name = files.Write("a.bin", std::string(100000, 'x'));
    const Pixels bitmap = test::ColumnCoded(240, 80);
    ASSERT_TRUE(SaveBitmapAsRgb565File(bitmap, 240, 80, name).ok());
    const std::string written = ReadFileToString(name);
    EXPECT_EQ(written.size(), 38400u);
    EXPECT_EQ(written, BitmapToRgb565(bitmap, 240, 80));
}

TEST(Rgb565File, UnwritablePlaceIsAnErrorNamingTheFile) {
    test::TempFiles files;
    // The folder is never created, so the file cannot be opened for writing.
    const std::u16string name = files.Path("no-such-folder/a.bin");
    const Status saved = SaveBitmapAsRgb565File(test::Filled(4, 4, test::kRed), 4, 4, name);
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.error().find(u"a.bin"), std::u16string::npos);
}

}  // namespace
}  // namespace zoptra

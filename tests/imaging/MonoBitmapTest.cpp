/*
 * Writes small pictures to temporary files, has PictureToMonoBitmap scale them to a given size,
 * and compares the packed bits with strings built by hand. A set bit is black, and bits are packed
 * from the high end of each byte. The later tests cover scaling, transparency, file types and
 * refused input.
 */
#include <gtest/gtest.h>

#include "imaging/PictureBytes.h"
#include "tests/imaging/TestPictures.h"

namespace zoptra {
namespace {

class MonoBitmap : public testing::Test {
  protected:
    // PNG is lossless, so the conversion gets exactly the pixels the test painted.
    std::u16string Png(const std::string& name, const Pixels& image) {
        return files_.Write(name, test::Encoded(image, "PNG"));
    }
    // gtest builds a new fixture for each test, so files of one test are not seen by another.
    test::TempFiles files_;
};

TEST_F(MonoBitmap, WhiteIsZeroBitsAndBlackIsOneBits) {
    // 192 x 192 pixels at 8 per byte are 24 bytes a row, 4608 in all.
    EXPECT_EQ(PictureToMonoBitmap(Png("w.png", test::Filled(50, 50, test::kWhite)), 192, 192),
              std::string(4608, '\x00'));
    EXPECT_EQ(PictureToMonoBitmap(Png("b.png", test::Filled(50, 50, test::kBlack)), 192, 192),
              std::string(4608, '\xFF'));
}

TEST_F(MonoBitmap, LeftHalfBlackGivesTwelveFullBytesPerRow) {
    Pixels half = test::Filled(192, 192, test::kWhite);
    test::FillRect(half, 0, 0, 96, 192, test::kBlack);
    // 96 black pixels fill 12 bytes; the white half fills the other 12.
    std::string row = std::string(12, '\xFF') + std::string(12, '\x00');
    std::string expected;
    for (int y = 0; y < 192; ++y) {
        expected += row;
    }
    EXPECT_EQ(PictureToMonoBitmap(Png("half.png", half), 192, 192), expected);
}

TEST_F(MonoBitmap, FirstPixelIsTheHighBitAndAnIncompleteByteIsDropped) {
    Pixels stripes(10, 1, test::kBlack);
    for (int x = 0; x < 10; ++x) {
        stripes.At(x, 0) = x % 2 == 0 ? test::kBlack : test::kWhite;
    }
    // The ten bits are 1010101010. The first eight make 0xAA, and the last two do not fill a byte,
    // so they are left out.
    EXPECT_EQ(PictureToMonoBitmap(Png("s.png", stripes), 10, 1), "\xAA");
}

TEST_F(MonoBitmap, BitsRunOnAcrossRows) {
    // 12 x 2: pixels 0..11 of row 0 then row 1 in one bit stream, 24 bits = 3 bytes.
    Pixels image = test::Filled(12, 2, test::kWhite);
    image.At(11, 0) = test::kBlack;  // stream bit 11: byte 1, mask 0x10
    image.At(0, 1) = test::kBlack;   // stream bit 12: byte 1, mask 0x08
    // The count of 3 is needed because the expected bytes begin with NUL.
    EXPECT_EQ(PictureToMonoBitmap(Png("r.png", image), 12, 2), std::string("\x00\x18\x00", 3));
}

TEST_F(MonoBitmap, StretchesWithoutKeepingTheAspectRatio) {
    // Letter-boxing a 400 x 100 picture would leave white rows at the top; stretched, its black
    // top half fills the top half of the square.
    Pixels wide = test::Filled(400, 100, test::kWhite);
    test::FillRect(wide, 0, 0, 400, 50, test::kBlack);
    // With its shape kept, the picture would be 192 x 48. Stretched, source rows 0 to 49 become
    // result rows 0 to 95, which are 96 * 24 = 2304 bytes of ones.
    const std::string bits = PictureToMonoBitmap(Png("wide.png", wide), 192, 192);
    ASSERT_EQ(bits.size(), 4608u);
    EXPECT_EQ(bits.substr(0, 96 * 24), std::string(96 * 24, '\xFF'));
    EXPECT_EQ(bits.substr(96 * 24), std::string(96 * 24, '\x00'));
}

TEST_F(MonoBitmap, TransparentIsWhiteAndDarkColoursAreBlack) {
    Pixels image(2, 1, test::kBlack);
    image.At(0, 0) = Argb(0, 0, 0, 0);        // transparent black
    image.At(1, 0) = test::Rgb(20, 20, 160);  // dark blue
    // Each of the two pixels is widened to four: four transparent ones give 0000, four dark blue
    // ones 1111, together 0x0F.
    const std::string bits = PictureToMonoBitmap(Png("t.png", image), 8, 1);
    EXPECT_EQ(bits, "\x0F");
}

TEST_F(MonoBitmap, ReadsEveryOfferedTypeInAnyCase) {
    const Pixels black = test::Filled(8, 8, test::kBlack);
    for (const char* name : {"a.PNG", "b.Jpeg", "c.jpg", "d.BMP"}) {
        // Skips the letter and the dot, so the names in the list must have a one-letter stem.
        const std::string_view ext = std::string_view(name).substr(2);
        // Encoded knows just the names PNG, BMP and JPG, so both JPEG spellings are mapped to JPG.
        const char* format = ext == "PNG" ? "PNG" : ext == "BMP" ? "BMP" : "JPG";
        const std::u16string file = files_.Write(name, test::Encoded(black, format));
        EXPECT_EQ(PictureToMonoBitmap(file, 8, 8), std::string(8, '\xFF')) << name;
    }
}

TEST_F(MonoBitmap, BadPicturesGiveNothingAndAReason) {
    const std::string png = test::Encoded(test::Filled(40, 40, test::kBlack), "PNG");
    // pic.gif holds a valid PNG, so its extension alone must get it refused. The last two cases
    // have a readable picture too, and fail on the size asked for: a width of 0 and a height of
    // 100000.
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
        // Declared inside the loop so that a reason left by one case cannot satisfy the next.
        std::u16string why;
        EXPECT_EQ(PictureToMonoBitmap(c.file, c.width, c.height, &why), "");
        EXPECT_FALSE(why.empty());
        EXPECT_NE(why, u"OK");
    }
}

}  // namespace
}  // namespace zoptra

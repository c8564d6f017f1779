// Findings of the picture fuzzer, each as the smallest input that shows it, checked for the
// result it must give (the fuzz regression only checks that nothing breaks). The same input,
// with its leading choice byte, is kept in regressions/pictures/.

#include <gtest/gtest.h>

#include <string>

#include "imaging/PictureDecode.h"
#include "imaging/PictureHeaders.h"

namespace {

// 34 bytes: a BMP header claiming 320051712 x 320017172 pixels at 4864 bits each.
const std::string kHugeBmpHeader(
    "\x42\x4D\x2D\x02\x00\x00\x02\x03\x00\x13\x0B\x00\x00\x00\x00\x00\x11\x08\x00\x66\xEC\xEC\xEC"
    "\xEC\xEC\xEC\xEC\xEC\xEC\x03\x00\x00\x00\x00",
    34);

TEST(PictureFindings, ATinyBmpClaimingHugeRowsIsNotComplete) {
    EXPECT_FALSE(zoptra::PictureLooksComplete(kHugeBmpHeader, zoptra::PictureFormat::Bmp));
    EXPECT_FALSE(zoptra::DecodePicture(kHugeBmpHeader, zoptra::PictureFormat::Bmp).ok());
}

// 62 bytes found by bench/fuzz/run-fuzz.sh (11 s a run under the sanitizers): a BMP of 1280 x
// 16134 pixels with a compression code that names no compression; the decoder took it as rows
// of pixels and filled 20 million of them from a file of 62 bytes.
const std::string kBmpOfAnUnknownCompression(
    "\x42\x4D\x66\x00\x00\x00\x01\x00\x00\x09\x36\x00\x00\x00\x28\x00\x00\x00\x00\x05\x00\x00"
    "\x06\x3F\x00\x00\x01\x00\x18\x00\x00\x80\x03\xA9\x4B\x0A\x1A\x4B\x00\x00\x00\x00\x0D\x49"
    "\x48\x44\x52\x00\x00\x00\x06\x00\x00\x00\x04\x08\x02\x00\x00\x00\x1E\x22",
    62);

TEST(PictureFindings, ABmpOfAnUnknownCompressionIsCountedRowByRow) {
    EXPECT_FALSE(
        zoptra::PictureLooksComplete(kBmpOfAnUnknownCompression, zoptra::PictureFormat::Bmp));
    const auto picture =
        zoptra::DecodePicture(kBmpOfAnUnknownCompression, zoptra::PictureFormat::Bmp);
    ASSERT_FALSE(picture.ok());
    EXPECT_EQ(picture.error(), u"Truncated picture");
}

// 105 bytes found by bench/fuzz/run-fuzz.sh: a BMP 14853 pixels wide and 0 high, which the
// decoder took as a picture without a single pixel.
const std::string kBmpWithoutRows(
    "\x42\x4D\x66\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x05\x3A\x00\x00"
    "\x00\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x30\x00\x01\x01\xF4\x00\xC8\x3C\x00\xC8"
    "\x5A\x00\xC8\xC8\x00\x00\x31\x2E\xE1\xCD\x37\xC3\xCD\x36\x60\xA5\x32\xC8\x78\x32\xC8\x00"
    "\x00\x64\xC8\x1E\x64\xC8\x3C\x37\xC3\xCD\x36\x60\xA5\x32\xC8\x78\x32\xC8\x00\x00\x64\xC8"
    "\x1E\x64\xC8\x3C\x01\x33\x5A\x3B\x00\x00\x00\x64\xC8\x78\x64\xC8\x00",
    105);

TEST(PictureFindings, ABmpWithoutRowsIsNotAPicture) {
    const auto picture = zoptra::DecodePicture(kBmpWithoutRows, zoptra::PictureFormat::Bmp);
    ASSERT_FALSE(picture.ok()) << picture->width << " x " << picture->height;
    EXPECT_EQ(picture.error(), u"Not a BMP picture (it has no pixels)");
}

// 258 bytes found by the fuzz run of the test command: a JPEG whose DHT segments count more than
// 256 codes; the decoder would write past its table of code sizes.
const std::string kJpegWithAnOverfullHuffmanTable(
    "\xFF\xD8\xFF\xE0\x00\x10\x4A\x46\x49\x46\x00\x01\x01\x00\x01\x10\x10\x10\x10\x10\x10\x10"
    "\x10\x10\x10\x10\x10\x10\x10\x00\x00\x00\x00\x00\x00\x00\x01\x00\x01\x10\x10\x10\x10\x10"
    "\x10\x10\x10\x00\x00\x02\x04\x17\x51\x91\xFF\xC4\x00\x10\x10\x10\x10\x10\xFF\xC0\x00\x11"
    "\x08\x00\x06\x11\x00\x02\x11\x01\x03\x11\x01\xFF\xC4\x00\x14\x00\x11\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x08\xFF\x00\x08\x03\x01\x11\x00\x02\x11\x01\x03"
    "\x11\x01\xFF\xC4\x00\x14\x00\x11\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x08\xFF\xC4\x00\x19\x10\x00\x01\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x01\x00\x01\x10\x10\x10\x10\x10\x10\x10\x10\x00\x00\x02\x04\x17\x51\x91\xFF\xC4\x00\x15"
    "\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x07\x08\xFF\xC4\x00"
    "\x1A\x11\x00\x00\x07\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x05\x18"
    "\x51\x91\x22\xE1\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00\x13\x48\x6F\xA9"
    "\x7A\x55\x2D\x75\x12\x4B\x58\x17\x5C\x6A\xBC\x1A\xF4\x7F\xFF\xD9",
    258);

// 34 bytes found by bench/fuzz/run-fuzz.sh: the last DHT segment is cut off by the end of the
// file in the middle of its 16 counts; the decoder reads the missing counts as 0 and still finds
// 871 codes in those it has.
const std::string kJpegCutOffInAnOverfullHuffmanTable(
    "\xFF\xD8\xFF\xE0\x00\x10\x4A\x46\x49\x46\x00\x00\x00\x00\x00\x00\x02\x04\x17\x51\x91\xFF"
    "\xC4\x00\x15\x01\x01\x01\x00\x1A\xF4\x7F\xFF\xD9",
    34);

TEST(PictureFindings, AJpegWithMoreThan256HuffmanCodesIsRefused) {
    for (const std::string* jpeg :
         {&kJpegWithAnOverfullHuffmanTable, &kJpegCutOffInAnOverfullHuffmanTable}) {
        SCOPED_TRACE(jpeg->size());
        EXPECT_FALSE(zoptra::JpegHuffmanTablesFit(*jpeg));
        const auto picture = zoptra::DecodePicture(*jpeg, zoptra::PictureFormat::Jpeg);
        ASSERT_FALSE(picture.ok());
        EXPECT_EQ(picture.error(), u"Cannot decode picture (a damaged Huffman table)");
    }
}

}  // namespace

// Findings of the picture fuzzer that are reported and not yet fixed, each as the smallest
// input that shows it. Once a fault is fixed, drop its GTEST_SKIP and put the input (with its
// leading choice byte) into regressions/pictures/ as well.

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
    GTEST_SKIP() << "open fault: PictureLooksComplete (imaging/PictureHeaders.cpp, the row size "
                    "times the height) overflows 64 bits for this header - undefined behaviour, "
                    "and in a plain build it wraps and calls the 34-byte file complete";
    EXPECT_FALSE(zoptra::PictureLooksComplete(kHugeBmpHeader, zoptra::PictureFormat::Bmp));
    EXPECT_FALSE(zoptra::DecodePicture(kHugeBmpHeader, zoptra::PictureFormat::Bmp).ok());
}

}  // namespace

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

}  // namespace

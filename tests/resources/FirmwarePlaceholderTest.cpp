#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "resources/BuiltinResources.h"
#include "resources/FirmwareImage.h"

namespace zoptra {
namespace {

// CRC-16/CCITT-FALSE bit by bit, independent of the tool's own table-driven one.
std::uint16_t ReferenceCrc(std::string_view data) {
    std::uint16_t crc = 0xFFFF;
    for (const char byte : data) {
        crc = static_cast<std::uint16_t>(crc ^ (static_cast<unsigned char>(byte) << 8));
        for (int bit = 0; bit < 8; ++bit) {
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        }
    }
    return crc;
}

TEST(FirmwarePlaceholder, ReferenceCrcHasThePublishedCheckValue) {
    EXPECT_EQ(ReferenceCrc("123456789"), 0x29B1);
}

class FirmwareImage : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!FirmwareIsPlaceholder()) {
            GTEST_SKIP() << "the build embeds a real firmware image";
        }
        const auto bytes = BuiltinResourceBytes("TQ410MK");
        ASSERT_TRUE(bytes.has_value());
        image = *bytes;
    }
    unsigned Byte(std::size_t i) const { return static_cast<unsigned char>(image[i]); }

    std::string_view image;
};

TEST_F(FirmwareImage, HasTheSizeOfTheFamilysImage) {
    EXPECT_EQ(image.size(), 266752u);
}

TEST_F(FirmwareImage, HeaderNamesMagicFamilyAndVersion) {
    ASSERT_GE(image.size(), 25u);
    EXPECT_EQ(image.substr(0, 8), "ZPTRAFW1");
    EXPECT_EQ(image.substr(8, 16), std::string("TQ410MK\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(Byte(24), 14u);
}

TEST_F(FirmwareImage, FillerFollowsItsPattern) {
    ASSERT_EQ(image.size(), 266752u);
    std::size_t wrong = 0;
    for (std::size_t i = 25; i < 266750; ++i) {
        wrong += Byte(i) != i * 7 % 251 ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(Byte(25), 175u);     // 25 * 7 = 175
    EXPECT_EQ(Byte(266749), 54u);  // 266749 * 7 mod 251
}

// The generator writes the image and the virtual display reads it through the same layout.
TEST_F(FirmwareImage, IsRecognisedAsTheFamilysVersion14AndOnlyForItsFamily) {
    EXPECT_EQ(RecognisedFirmwareVersion(image, "TQ410MK"), 14u);
    EXPECT_EQ(RecognisedFirmwareVersion(image, "TQ630MK"), std::nullopt);
}

TEST(PlaceholderFirmwareImage, CarriesTheVersionItIsGiven) {
    for (const int version : {0, 15, 255}) {
        const std::string built = PlaceholderFirmwareImage("TQ630MK", version);
        EXPECT_EQ(built.size(), kFirmwareImageSize);
        EXPECT_EQ(RecognisedFirmwareVersion(built, "TQ630MK"), static_cast<unsigned>(version));
    }
}

TEST_F(FirmwareImage, EndsWithTheCrcOfWhatPrecedesIt) {
    ASSERT_EQ(image.size(), 266752u);
    const std::uint16_t crc = ReferenceCrc(image.substr(0, 266750));
    EXPECT_EQ(Byte(266750), crc >> 8u);
    EXPECT_EQ(Byte(266751), crc & 0xFFu);
}

}  // namespace
}  // namespace zoptra

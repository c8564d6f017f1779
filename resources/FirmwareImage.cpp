#include "resources/FirmwareImage.h"

#include "core/Crc16.h"

namespace zoptra {

namespace {

constexpr std::string_view kMagic = "ZPTRAFW1";
constexpr std::size_t kFamilyAt = 8;
constexpr std::size_t kFamilyLength = 16;
constexpr std::size_t kVersionAt = 24;
constexpr std::size_t kFillerAt = 25;
constexpr std::size_t kCrcAt = kFirmwareImageSize - 2;

char FillerByte(std::size_t i) {
    return static_cast<char>(i * 7 % 251);
}

std::string PaddedFamily(std::string_view family) {
    std::string padded(family.substr(0, kFamilyLength));
    padded.resize(kFamilyLength, '\0');
    return padded;
}

}  // namespace

std::string PlaceholderFirmwareImage(std::string_view family, int version) {
    std::string image(kMagic);
    image += PaddedFamily(family);
    image += static_cast<char>(version);
    image.reserve(kFirmwareImageSize);
    for (std::size_t i = kFillerAt; i < kCrcAt; ++i) {
        image += FillerByte(i);
    }
    return image + Crc16Bytes(Crc16OfText(image));
}

std::optional<unsigned> RecognisedFirmwareVersion(std::string_view image, std::string_view family) {
    if (image.size() != kFirmwareImageSize || image.substr(0, kMagic.size()) != kMagic ||
        image.substr(kFamilyAt, kFamilyLength) != PaddedFamily(family)) {
        return std::nullopt;
    }
    for (std::size_t i = kFillerAt; i < kCrcAt; ++i) {
        if (image[i] != FillerByte(i)) {
            return std::nullopt;
        }
    }
    if (image.substr(kCrcAt) != Crc16Bytes(Crc16OfText(image.substr(0, kCrcAt)))) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(image[kVersionAt]);
}

}  // namespace zoptra

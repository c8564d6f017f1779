#include "tools/vdisplay/FirmwareImage.h"

#include "core/Crc16.h"

namespace zoptra {

namespace {

constexpr std::string_view kMagic = "ZPTRAFW1";
constexpr std::size_t kFamilyAt = 8;
constexpr std::size_t kFamilyLength = 16;
constexpr std::size_t kVersionAt = 24;
constexpr std::size_t kFillerAt = 25;
constexpr std::size_t kCrcAt = kFirmwareImageSize - 2;

std::string PaddedFamily(std::string_view family) {
    std::string padded(family.substr(0, kFamilyLength));
    padded.resize(kFamilyLength, '\0');
    return padded;
}

}  // namespace

std::optional<unsigned> RecognisedFirmwareVersion(std::string_view image, std::string_view family) {
    if (image.size() != kFirmwareImageSize || image.substr(0, kMagic.size()) != kMagic ||
        image.substr(kFamilyAt, kFamilyLength) != PaddedFamily(family)) {
        return std::nullopt;
    }
    for (std::size_t i = kFillerAt; i < kCrcAt; ++i) {
        if (static_cast<unsigned char>(image[i]) != (i * 7) % 251) {
            return std::nullopt;
        }
    }
    if (image.substr(kCrcAt) != Crc16Bytes(Crc16OfText(image.substr(0, kCrcAt)))) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(image[kVersionAt]);
}

}  // namespace zoptra

#include "tools/resgen/FirmwarePlaceholder.h"

#include <algorithm>

#include "core/Crc16.h"

namespace zoptra::resgen {

namespace {

constexpr std::string_view kMagic = "ZPTRAFW1";
constexpr std::size_t kFamilyAt = 8;
constexpr std::size_t kFamilyLength = 16;
constexpr std::size_t kVersionAt = 24;
constexpr std::size_t kFillerAt = 25;
constexpr std::size_t kCrcAt = kFirmwareImageSize - 2;

}  // namespace

std::string FirmwarePlaceholder(std::string_view family, int version) {
    std::string image(kFirmwareImageSize, '\0');
    image.replace(0, kMagic.size(), kMagic);
    image.replace(kFamilyAt, std::min(family.size(), kFamilyLength),
                  family.substr(0, kFamilyLength));
    image[kVersionAt] = static_cast<char>(version);
    for (std::size_t i = kFillerAt; i < kCrcAt; ++i) {
        image[i] = static_cast<char>(i * 7 % 251);
    }
    const std::uint16_t crc = Crc16OfText(std::string_view(image).substr(0, kCrcAt));
    image[kCrcAt] = static_cast<char>(crc >> 8);
    image[kCrcAt + 1] = static_cast<char>(crc & 0xFF);
    return image;
}

}  // namespace zoptra::resgen

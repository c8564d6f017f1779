#pragma once
// The placeholder firmware image: what the build embeds when no real image is given, and what
// the virtual display takes as firmware of its family. 266752 bytes:
//   0-7        "ZPTRAFW1"
//   8-23       the family name, NUL-padded ("TQ410MK")
//   24         the version number
//   25-266749  filler: byte i is i * 7 mod 251
//   266750-1   CRC-16/CCITT-FALSE of bytes 0-266749, high byte first
// The generator writes it and the virtual display reads it with the functions below, so the two
// cannot drift apart.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zoptra {

inline constexpr std::size_t kFirmwareImageSize = 266752;

// A placeholder image of `family` carrying `version` (0 to 255).
std::string PlaceholderFirmwareImage(std::string_view family, int version);

// The version the image carries, or nothing when it is not an intact placeholder image of
// `family`.
std::optional<unsigned> RecognisedFirmwareVersion(std::string_view image, std::string_view family);

}  // namespace zoptra

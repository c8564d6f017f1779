#pragma once
// The placeholder firmware image the build generates: "ZPTRAFW1", the family name NUL-padded
// to 16 bytes, the version byte, a filler (byte i = i * 7 mod 251) and the CRC-16 of all that,
// high byte first, in 266752 bytes. The display takes a new version only from such an image of
// its own family.

#include <optional>
#include <string>
#include <string_view>

namespace zoptra {

inline constexpr std::size_t kFirmwareImageSize = 266752;

// The version the image carries, or nothing when it is not a placeholder image of `family`.
std::optional<unsigned> RecognisedFirmwareVersion(std::string_view image, std::string_view family);

}  // namespace zoptra

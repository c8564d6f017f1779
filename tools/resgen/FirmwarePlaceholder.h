#pragma once
// The firmware image built in when no real one is given: 266752 bytes that the virtual display
// recognises as firmware of its family.
//   0-7        "ZPTRAFW1"
//   8-23       the family name, NUL-padded ("TQ410MK")
//   24         the version number (14)
//   25-266749  filler: byte i is i * 7 mod 251
//   266750-1   CRC-16/CCITT-FALSE of bytes 0-266749, high byte first

#include <string>
#include <string_view>

namespace zoptra::resgen {

inline constexpr std::size_t kFirmwareImageSize = 266752;
inline constexpr std::string_view kFirmwareFamily = "TQ410MK";
inline constexpr int kFirmwarePlaceholderVersion = 14;

std::string FirmwarePlaceholder(std::string_view family, int version);

}  // namespace zoptra::resgen

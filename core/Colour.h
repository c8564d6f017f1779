#pragma once
// Colour values: 24-bit 0x00BBGGRR (red in the low byte) and the display's RGB565.

#include <cstdint>

namespace zoptra {

// (red >> 3) in bits 15-11, (green >> 2) in bits 10-5, (blue >> 3) in bits 4-0.
std::uint16_t Rgb888To565(std::int32_t colour);

// Each channel shifted back left; the low bits stay zero (no bit replication).
std::int32_t Rgb565To888(std::uint16_t value);

}  // namespace zoptra

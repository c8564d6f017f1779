#pragma once
// Colour values: 24-bit 0x00BBGGRR (red in the low byte) and the display's RGB565.

#include <cstdint>

namespace zoptra {

struct ColourChannels {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// The three channels of a 24-bit colour; bits above the low 24 are ignored.
ColourChannels ChannelsOfColour(std::int32_t colour);
// The 24-bit colour of three channels.
std::int32_t ColourOfChannels(ColourChannels channels);

// (red >> 3) in bits 15-11, (green >> 2) in bits 10-5, (blue >> 3) in bits 4-0.
std::uint16_t Rgb888To565(std::int32_t colour);

// Each channel shifted back left; the low bits stay zero (no bit replication).
std::int32_t Rgb565To888(std::uint16_t value);

}  // namespace zoptra

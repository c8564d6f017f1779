#include "core/Colour.h"

namespace zoptra {

ColourChannels ChannelsOfColour(std::int32_t colour) {
    const auto c = static_cast<std::uint32_t>(colour);
    return {static_cast<std::uint8_t>(c & 0xFFu), static_cast<std::uint8_t>((c >> 8) & 0xFFu),
            static_cast<std::uint8_t>((c >> 16) & 0xFFu)};
}

std::int32_t ColourOfChannels(ColourChannels channels) {
    return static_cast<std::int32_t>(channels.red | (channels.green << 8) | (channels.blue << 16));
}

std::uint16_t Rgb888To565(std::int32_t colour) {
    const ColourChannels c = ChannelsOfColour(colour);
    const std::uint32_t red = c.red;
    const std::uint32_t green = c.green;
    const std::uint32_t blue = c.blue;
    return static_cast<std::uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

std::int32_t Rgb565To888(std::uint16_t value) {
    const std::uint32_t red = ((value >> 11) & 0x1F) << 3;
    const std::uint32_t green = ((value >> 5) & 0x3F) << 2;
    const std::uint32_t blue = (value & 0x1F) << 3;
    return static_cast<std::int32_t>(red | (green << 8) | (blue << 16));
}

}  // namespace zoptra

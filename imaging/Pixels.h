#pragma once
// A picture in memory, as every layer below the window holds it: width x height pixels, rows
// top down, each pixel 0xAARRGGBB (alpha not premultiplied). The window converts to and from its
// own picture type at its edge (ui/pixels).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zoptra {

inline constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
inline constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

constexpr std::uint32_t Argb(unsigned alpha, unsigned red, unsigned green, unsigned blue) {
    return std::uint32_t(alpha & 0xFF) << 24 | std::uint32_t(red & 0xFF) << 16 |
           std::uint32_t(green & 0xFF) << 8 | std::uint32_t(blue & 0xFF);
}
constexpr unsigned AlphaOf(std::uint32_t p) {
    return p >> 24;
}
constexpr unsigned RedOf(std::uint32_t p) {
    return p >> 16 & 0xFF;
}
constexpr unsigned GreenOf(std::uint32_t p) {
    return p >> 8 & 0xFF;
}
constexpr unsigned BlueOf(std::uint32_t p) {
    return p & 0xFF;
}

// The pixel laid over opaque white (source over): its premultiplied colour plus white times what
// it lets through, each product c * a / 255 rounded as the window's painter rounds it, so a
// picture flattened here gives the pixels the window's own drawing gives.
constexpr std::uint32_t LaidOnWhite(std::uint32_t p) {
    const unsigned a = AlphaOf(p);
    const auto mul = [](unsigned c, unsigned by) {
        const unsigned t = c * by;
        return (t + (t >> 8) + 0x80) >> 8;
    };
    const auto channel = [&](unsigned c) { return mul(c, a) + mul(255, 255 - a); };
    return Argb(255, channel(RedOf(p)), channel(GreenOf(p)), channel(BlueOf(p)));
}

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // width * height values

    Pixels() = default;
    // A picture of the size with every pixel set to fill; a negative side counts as 0.
    Pixels(int w, int h, std::uint32_t fill)
        : width(w > 0 && h > 0 ? w : 0),
          height(w > 0 && h > 0 ? h : 0),
          argb(std::size_t(width) * std::size_t(height), fill) {}

    bool IsNull() const { return width <= 0 || height <= 0; }
    std::uint32_t At(int x, int y) const { return argb[Index(x, y)]; }
    std::uint32_t& At(int x, int y) { return argb[Index(x, y)]; }
    const std::uint32_t* Row(int y) const { return argb.data() + Index(0, y); }
    std::uint32_t* Row(int y) { return argb.data() + Index(0, y); }

    friend bool operator==(const Pixels&, const Pixels&) = default;

  private:
    std::size_t Index(int x, int y) const {
        return std::size_t(y) * std::size_t(width) + std::size_t(x);
    }
};

}  // namespace zoptra

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "resources/BuiltinResources.h"
#include "resources/ResourceNames.h"

namespace zoptra {
namespace {

struct JpegFrame {
    int marker;  // 0xC0 baseline, 0xC2 progressive ...
    int width;
    int height;
    int components;
};

// The first start-of-frame segment of a JPEG stream, or nothing when the stream is not one.
std::optional<JpegFrame> ReadFrame(std::string_view jpeg) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
    if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) {
        return std::nullopt;
    }
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && byte(at) == 0xFF) {
        const int marker = byte(at + 1);
        const std::size_t length = byte(at + 2) * 256u + byte(at + 3);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            if (at + 10 > jpeg.size()) {
                return std::nullopt;
            }
            return JpegFrame{marker, byte(at + 7) * 256 + byte(at + 8),
                             byte(at + 5) * 256 + byte(at + 6), byte(at + 9)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

TEST(Placeholders, AreColourBaselineJpegsOfTheSlotSize) {
    for (int slot = 73; slot <= 86; ++slot) {
        const auto jpeg = BuiltinResourceBytes(PlaceholderResourceName(slot));
        ASSERT_TRUE(jpeg.has_value()) << slot;
        ASSERT_GE(jpeg->size(), 4u);
        EXPECT_EQ(jpeg->substr(jpeg->size() - 2), "\xFF\xD9") << slot;
        const auto frame = ReadFrame(*jpeg);
        ASSERT_TRUE(frame.has_value()) << slot;
        EXPECT_EQ(frame->marker, 0xC0) << slot;
        EXPECT_EQ(frame->width, slot == 75 ? 274 : 130) << slot;
        EXPECT_EQ(frame->height, 80) << slot;
        EXPECT_EQ(frame->components, 3) << slot;
    }
}

TEST(Placeholders, EachSlotHasAPictureOfItsOwn) {
    std::set<std::string_view> pictures;
    for (int slot = 73; slot <= 86; ++slot) {
        const auto jpeg = BuiltinResourceBytes("img" + std::to_string(slot));
        ASSERT_TRUE(jpeg.has_value()) << slot;
        EXPECT_TRUE(pictures.insert(*jpeg).second) << slot;
    }
    EXPECT_FALSE(BuiltinResourceBytes("img72").has_value());
    EXPECT_FALSE(BuiltinResourceBytes("img87").has_value());
}

}  // namespace
}  // namespace zoptra

// The picture decoder of the single-header image library, built here with PNG, JPEG and BMP
// only, no file access, and an allocator that counts what one decode holds.

#include "imaging/PixelDecoder.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/Utf.h"
#include "imaging/PictureDecode.h"

namespace zoptra {
namespace {

// What the running decode on this thread may still allocate.
thread_local std::size_t t_budget = 0;

// Each block carries its size in front, so that a free gives it back to the budget.
constexpr std::size_t kHeader = 16;

void* BoundedMalloc(std::size_t size) {
    if (size > t_budget || size > SIZE_MAX - kHeader) {
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) {
        return nullptr;
    }
    t_budget -= size;
    std::memcpy(block, &size, sizeof size);
    return block + kHeader;
}

void BoundedFree(void* p) {
    if (p == nullptr) {
        return;
    }
    unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    t_budget += size;
    std::free(block);
}

void* BoundedRealloc(void* p, std::size_t size) {
    if (p == nullptr) {
        return BoundedMalloc(size);
    }
    unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
    std::size_t old = 0;
    std::memcpy(&old, block, sizeof old);
    if (size > old && size - old > t_budget) {
        return nullptr;
    }
    auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kHeader));
    if (grown == nullptr) {
        return nullptr;
    }
    t_budget = t_budget + old - size;
    std::memcpy(grown, &size, sizeof size);
    return grown + kHeader;
}

}  // namespace
}  // namespace zoptra

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#define STBI_MALLOC(size) zoptra::BoundedMalloc(size)
#define STBI_REALLOC(p, size) zoptra::BoundedRealloc(p, size)
#define STBI_FREE(p) zoptra::BoundedFree(p)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace zoptra {
namespace {

static_assert(STBI_MAX_DIMENSIONS == kMaxPictureSide);

bool IsUncompressed32BitBmp(const std::string& s) {
    const auto byte = [&s](std::size_t at) { return static_cast<unsigned char>(s[at]); };
    return s.size() >= 34 && s[0] == 'B' && s[1] == 'M' && byte(14) >= 40 && byte(28) == 32 &&
           byte(29) == 0 && byte(30) == 0 && byte(31) == 0 && byte(32) == 0 && byte(33) == 0;
}

// The window toolkit's rounding of a 16-bit channel to 8 bits (x / 257 to the nearest).
unsigned Channel16To8(unsigned x) {
    return (x - (x >> 8) + 0x80) >> 8;
}

struct Freed {
    void operator()(void* p) const { stbi_image_free(p); }
};

}  // namespace

std::optional<PixelSize> DecoderPictureSize(const std::string& bytes) {
    if (bytes.size() > INT_MAX) {
        return std::nullopt;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // Reading a header needs the decoder's state (a few KiB for a JPEG), nothing of the pixels.
    t_budget = std::size_t{1} << 20;
    if (stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w,
                              &h, &channels) == 0) {
        return std::nullopt;
    }
    return PixelSize(w, h);
}

Result<Pixels> DecodePixels(const std::string& bytes, std::size_t allocationLimit) {
    if (bytes.size() > INT_MAX) {
        return Result<Pixels>::Fail(u"Picture file too large");
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = int(bytes.size());
    const bool deep = stbi_is_16_bit_from_memory(data, length) != 0;
    int w = 0;
    int h = 0;
    int channels = 0;
    t_budget = allocationLimit;
    std::unique_ptr<void, Freed> decoded(
        deep ? static_cast<void*>(stbi_load_16_from_memory(data, length, &w, &h, &channels, 4))
             : static_cast<void*>(stbi_load_from_memory(data, length, &w, &h, &channels, 4)));
    if (!decoded) {
        const char* reason = stbi_failure_reason();
        return Result<Pixels>::Fail(u"Cannot decode picture (" +
                                    Utf8ToUtf16(reason != nullptr ? reason : "unknown") + u")");
    }
    Pixels out(w, h, 0);
    const bool opaque = IsUncompressed32BitBmp(bytes);
    for (std::size_t i = 0; i < out.argb.size(); ++i) {
        unsigned c[4];
        for (std::size_t k = 0; k < 4; ++k) {
            c[k] = deep ? Channel16To8(static_cast<const std::uint16_t*>(decoded.get())[4 * i + k])
                        : static_cast<const stbi_uc*>(decoded.get())[4 * i + k];
        }
        out.argb[i] = Argb(opaque ? 255 : c[3], c[0], c[1], c[2]);
    }
    return Result<Pixels>::Ok(std::move(out));
}

}  // namespace zoptra

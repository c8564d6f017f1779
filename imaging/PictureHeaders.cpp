#include "imaging/PictureHeaders.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace zoptra {
namespace {

unsigned Byte(const std::string& s, std::size_t at) {
    return static_cast<unsigned char>(s[at]);
}

std::uint32_t Be16(const std::string& s, std::size_t at) {
    return Byte(s, at) << 8 | Byte(s, at + 1);
}

std::uint32_t Be32(const std::string& s, std::size_t at) {
    return Be16(s, at) << 16 | Be16(s, at + 2);
}

std::uint32_t Le16(const std::string& s, std::size_t at) {
    return Byte(s, at) | Byte(s, at + 1) << 8;
}

std::uint32_t Le32(const std::string& s, std::size_t at) {
    return Le16(s, at) | Le16(s, at + 2) << 16;
}

// A size that does not fit an int is reported as the largest int, which no limit allows.
int Dimension(std::int64_t value) {
    value = std::llabs(value);
    return value > 0x7FFFFFFF ? 0x7FFFFFFF : int(value);
}

struct BmpHeader {
    std::uint32_t dataAt = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative: rows top down
    std::uint32_t bits = 0;
    std::uint32_t compression = 0;
};

std::optional<BmpHeader> ReadBmpHeader(const std::string& s) {
    if (s.size() < 26 || s[0] != 'B' || s[1] != 'M') {
        return std::nullopt;
    }
    BmpHeader h;
    h.dataAt = Le32(s, 10);
    const std::uint32_t infoSize = Le32(s, 14);
    if (infoSize == 12) {  // the old core header: 16-bit sizes
        h.width = Le16(s, 18);
        h.height = Le16(s, 20);
        h.bits = Le16(s, 24);
    } else if (infoSize >= 40 && s.size() >= 34) {
        h.width = std::int32_t(Le32(s, 18));
        h.height = std::int32_t(Le32(s, 22));
        h.bits = Le16(s, 28);
        h.compression = Le32(s, 30);
    } else {
        return std::nullopt;
    }
    return h;
}

// Walks the marker segments of a JPEG up to its first start of scan. visit(marker, bodyAt)
// returns true to stop; the result is the position where the walk stopped, or npos.
template <class Visit>
std::size_t WalkJpegSegments(const std::string& s, Visit visit) {
    if (s.size() < 4 || Byte(s, 0) != 0xFF || Byte(s, 1) != 0xD8) {
        return std::string::npos;
    }
    std::size_t at = 2;
    while (at + 4 <= s.size()) {
        if (Byte(s, at) != 0xFF) {
            return std::string::npos;
        }
        const unsigned marker = Byte(s, at + 1);
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (visit(marker, at + 4)) {
            return at;
        }
        at += 2 + Be16(s, at + 2);
    }
    return std::string::npos;
}

bool IsFrameHeader(unsigned marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// CRC-32 as PNG chunks carry it (reflected, polynomial 0xEDB88320), a table made once.
std::uint32_t PngCrc(const std::string& s, std::size_t at, std::size_t count) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = at; i < at + count; ++i) {
        crc = table[(crc ^ Byte(s, i)) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

}  // namespace

std::optional<PixelSize> ClaimedPictureSize(const std::string& bytes, PictureFormat format) {
    switch (format) {
        case PictureFormat::Png:
            if (bytes.size() >= 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0 &&
                bytes.compare(12, 4, "IHDR") == 0) {
                return PixelSize(Dimension(Be32(bytes, 16)), Dimension(Be32(bytes, 20)));
            }
            return std::nullopt;
        case PictureFormat::Bmp:
            if (const std::optional<BmpHeader> h = ReadBmpHeader(bytes)) {
                return PixelSize(Dimension(h->width), Dimension(h->height));
            }
            return std::nullopt;
        case PictureFormat::Jpeg: {
            std::optional<PixelSize> size;
            WalkJpegSegments(bytes, [&](unsigned marker, std::size_t body) {
                if (IsFrameHeader(marker) && body + 5 <= bytes.size()) {
                    size = PixelSize(int(Be16(bytes, body + 3)), int(Be16(bytes, body + 1)));
                    return true;
                }
                return marker == 0xDA;
            });
            return size;
        }
        case PictureFormat::None:
            break;
    }
    return std::nullopt;
}

bool PictureLooksComplete(const std::string& bytes, PictureFormat format) {
    if (format == PictureFormat::Jpeg) {
        // The segments before the first scan are skipped by their lengths, so an embedded
        // thumbnail stays inside its segment; entropy-coded data never holds FF D9, and bytes
        // after the end marker are allowed.
        const std::size_t scan =
            WalkJpegSegments(bytes, [](unsigned marker, std::size_t) { return marker == 0xDA; });
        return scan != std::string::npos && bytes.find("\xFF\xD9", scan + 2) != std::string::npos;
    }
    if (format == PictureFormat::Bmp) {
        const std::optional<BmpHeader> h = ReadBmpHeader(bytes);
        if (!h) {
            return false;
        }
        if (h->compression == 1 || h->compression == 2) {
            return true;  // run-length data: its length is not known from the header
        }
        // Any other code (one that names no compression too) is counted as rows of pixels,
        // which is how the decoder reads it.
        // width < 2^32 and bits < 2^16 keep the row size far inside 64 bits; the row size
        // times the height need not be, so the rows are counted against what is there.
        const std::int64_t rowBytes = (std::llabs(h->width) * h->bits + 31) / 32 * 4;
        const std::int64_t size = std::int64_t(bytes.size());
        if (std::int64_t(h->dataAt) > size) {
            return false;
        }
        return rowBytes == 0 ||
               std::llabs(h->height) <= (size - std::int64_t(h->dataAt)) / rowBytes;
    }
    if (format == PictureFormat::Png) {
        // The end chunk: length 0, "IEND", and its CRC, which is always AE 42 60 82.
        return bytes.find(std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12), 8) != std::string::npos;
    }
    return false;
}

bool JpegHuffmanTablesFit(const std::string& bytes) {
    constexpr std::size_t kMaxCodes = 256;
    // As the decoder reads: 0 past the end of the bytes.
    const auto byteAt = [&bytes](std::size_t at) {
        return at < bytes.size() ? Byte(bytes, at) : 0u;
    };
    for (std::size_t at = bytes.find("\xFF\xC4"); at != std::string::npos;
         at = bytes.find("\xFF\xC4", at + 2)) {
        // As the decoder reads a DHT segment: tables of a class byte, 16 counts and the codes,
        // while the segment's length says there is more, a table cut off by the end included.
        std::int64_t left = std::int64_t(byteAt(at + 2) << 8 | byteAt(at + 3)) - 2;
        std::size_t table = at + 4;
        while (left > 0) {
            std::size_t codes = 0;
            for (std::size_t i = 1; i <= 16; ++i) {
                codes += byteAt(table + i);
            }
            if (codes > kMaxCodes) {
                return false;
            }
            table += 17 + codes;
            left -= std::int64_t(17 + codes);
        }
    }
    return true;
}

bool PngCriticalChunksIntact(const std::string& bytes) {
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const std::uint64_t length = Be32(bytes, at);
        if (length > bytes.size() - at - 12) {
            return false;
        }
        const bool critical = Byte(bytes, at + 4) >= 'A' && Byte(bytes, at + 4) <= 'Z';
        const std::size_t end = at + 8 + std::size_t(length);
        if (critical && PngCrc(bytes, at + 4, std::size_t(length) + 4) != Be32(bytes, end)) {
            return false;
        }
        if (bytes.compare(at + 4, 4, "IEND") == 0) {
            return true;
        }
        at = end + 4;
    }
    return false;
}

}  // namespace zoptra

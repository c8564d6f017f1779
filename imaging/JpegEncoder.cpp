// A baseline JFIF encoder that writes, bit for bit, what libjpeg writes after jpeg_set_defaults
// and jpeg_set_quality(q, TRUE) for 8-bit RGB input: YCbCr with 2x2 chroma subsampling, the
// slow integer DCT, the standard quantisation tables scaled by quality, the standard Huffman
// tables, no restart markers. Written out here because libjpeg has no Windows build in Debian
// and the display must get the same bytes from every system.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/JpegEncoder.h"

namespace zoptra {
namespace {

// The zig-zag order: natural (row-major) index of the k-th coefficient written.
constexpr std::array<int, 64> kZigZag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The example tables of the JPEG standard (Annex K), in natural order.
constexpr std::array<int, 64> kLuminanceQuant = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int, 64> kChrominanceQuant = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

struct HuffmanTable {
    std::array<std::uint8_t, 16> bits;  // codes of each length 1..16
    std::vector<std::uint8_t> values;
};

const HuffmanTable kDcLuminance{{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
                                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
const HuffmanTable kDcChrominance{{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
                                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
const HuffmanTable kAcLuminance{
    {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D},
    {0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61,
     0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52,
     0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25,
     0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45,
     0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
     0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
     0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
     0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6,
     0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3,
     0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8,
     0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa}};
const HuffmanTable kAcChrominance{
    {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77},
    {0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61,
     0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33,
     0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18,
     0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44,
     0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63,
     0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
     0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
     0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4,
     0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca,
     0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7,
     0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa}};

// The code and its length for each symbol, made from a table's bits and values (Annex C).
struct HuffmanCodes {
    std::array<std::uint16_t, 256> code{};
    std::array<std::uint8_t, 256> length{};
};

HuffmanCodes CodesOf(const HuffmanTable& table) {
    HuffmanCodes codes;
    unsigned code = 0;
    std::size_t k = 0;
    for (int bits = 1; bits <= 16; ++bits) {
        for (int i = 0; i < table.bits[std::size_t(bits - 1)]; ++i, ++k) {
            codes.code[table.values[k]] = std::uint16_t(code++);
            codes.length[table.values[k]] = std::uint8_t(bits);
        }
        code <<= 1;
    }
    return codes;
}

// A quantisation table scaled for quality, limited to 1..255 (baseline).
std::array<int, 64> Scaled(const std::array<int, 64>& basic, int quality) {
    quality = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    std::array<int, 64> table{};
    for (std::size_t i = 0; i < 64; ++i) {
        const long value = (long(basic[i]) * scale + 50) / 100;
        table[i] = int(value < 1 ? 1 : value > 255 ? 255 : value);
    }
    return table;
}

// RGB to YCbCr with 16-bit fixed-point factors, each product looked up per channel value.
struct ColourTables {
    std::array<std::int32_t, 256 * 8> t{};
    ColourTables() {
        constexpr int kScale = 16;
        const auto fix = [](double x) { return std::int32_t(x * (1 << kScale) + 0.5); };
        constexpr std::int32_t kHalf = 1 << (kScale - 1);
        constexpr std::int32_t kCentre = 128 << kScale;
        for (std::int32_t i = 0; i < 256; ++i) {
            t[std::size_t(i)] = fix(0.29900) * i;
            t[std::size_t(256 + i)] = fix(0.58700) * i;
            t[std::size_t(512 + i)] = fix(0.11400) * i + kHalf;
            t[std::size_t(768 + i)] = -fix(0.16874) * i;
            t[std::size_t(1024 + i)] = -fix(0.33126) * i;
            // Blue's Cb factor and red's Cr factor are both one half.
            t[std::size_t(1280 + i)] = fix(0.5) * i + kCentre + kHalf - 1;
            t[std::size_t(1536 + i)] = -fix(0.41869) * i;
            t[std::size_t(1792 + i)] = -fix(0.08131) * i;
        }
    }
};

// One component's samples, padded to whole blocks of its MCU rows by repeating the last
// column and row.
struct Plane {
    int width = 0;   // in samples, a multiple of 8
    int height = 0;  // in samples, a multiple of 8
    std::vector<std::uint8_t> s;
    std::uint8_t At(int x, int y) const { return s[std::size_t(y) * std::size_t(width) + x]; }
};

class BitWriter {
  public:
    explicit BitWriter(std::string& out) : out_(out) {}
    void Put(unsigned code, int length) {
        buffer_ = (buffer_ << length) | (code & ((1u << length) - 1));
        count_ += length;
        while (count_ >= 8) {
            const auto byte = static_cast<unsigned char>(buffer_ >> (count_ - 8));
            out_.push_back(static_cast<char>(byte));
            if (byte == 0xFF) {
                out_.push_back('\0');  // a data byte FF is followed by 00
            }
            count_ -= 8;
        }
        buffer_ &= (1u << count_) - 1;
    }
    // The last byte is filled with one bits.
    void Flush() {
        if (count_ > 0) {
            Put(0x7F, 8 - count_);
        }
    }

  private:
    std::string& out_;
    std::uint32_t buffer_ = 0;
    int count_ = 0;
};

void Put16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value & 0xFF));
}

void Marker(std::string& out, unsigned marker, unsigned length) {
    out.push_back('\xFF');
    out.push_back(static_cast<char>(marker));
    Put16(out, length);
}

// The slow integer forward DCT on one block of centred samples, scaled up by 8 as libjpeg
// leaves it (the quantiser divides by 8 times the table value).
void ForwardDct(std::array<std::int32_t, 64>& d) {
    constexpr int kConstBits = 13;
    constexpr int kPass1Bits = 2;
    const auto descale = [](std::int64_t x, int n) {
        return std::int32_t((x + (std::int64_t{1} << (n - 1))) >> n);
    };
    constexpr std::int64_t c0298 = 2446, c0390 = 3196, c0541 = 4433, c0765 = 6270, c0899 = 7373,
                           c1175 = 9633, c1501 = 12299, c1847 = 15137, c1961 = 16069, c2053 = 16819,
                           c2562 = 20995, c3072 = 25172;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 8; ++i) {
            // rows first (stride 1), then columns (stride 8)
            const int at = pass == 0 ? i * 8 : i;
            const int step = pass == 0 ? 1 : 8;
            const auto x = [&](int k) -> std::int32_t& { return d[std::size_t(at + k * step)]; };
            const std::int64_t tmp0 = x(0) + x(7), tmp7 = x(0) - x(7);
            const std::int64_t tmp1 = x(1) + x(6), tmp6 = x(1) - x(6);
            const std::int64_t tmp2 = x(2) + x(5), tmp5 = x(2) - x(5);
            const std::int64_t tmp3 = x(3) + x(4), tmp4 = x(3) - x(4);
            const std::int64_t tmp10 = tmp0 + tmp3, tmp13 = tmp0 - tmp3;
            const std::int64_t tmp11 = tmp1 + tmp2, tmp12 = tmp1 - tmp2;
            const int even = pass == 0 ? kConstBits - kPass1Bits : kConstBits + kPass1Bits;
            if (pass == 0) {
                x(0) = std::int32_t((tmp10 + tmp11) << kPass1Bits);
                x(4) = std::int32_t((tmp10 - tmp11) << kPass1Bits);
            } else {
                x(0) = descale(tmp10 + tmp11, kPass1Bits);
                x(4) = descale(tmp10 - tmp11, kPass1Bits);
            }
            const std::int64_t z1 = (tmp12 + tmp13) * c0541;
            x(2) = descale(z1 + tmp13 * c0765, even);
            x(6) = descale(z1 - tmp12 * c1847, even);
            const std::int64_t z5 = (tmp4 + tmp5 + tmp6 + tmp7) * c1175;
            const std::int64_t a1 = -(tmp4 + tmp7) * c0899;
            const std::int64_t a2 = -(tmp5 + tmp6) * c2562;
            const std::int64_t a3 = -(tmp4 + tmp6) * c1961 + z5;
            const std::int64_t a4 = -(tmp5 + tmp7) * c0390 + z5;
            x(7) = descale(tmp4 * c0298 + a1 + a3, even);
            x(5) = descale(tmp5 * c2053 + a2 + a4, even);
            x(3) = descale(tmp6 * c3072 + a2 + a3, even);
            x(1) = descale(tmp7 * c1501 + a1 + a4, even);
        }
    }
}

class Encoder {
  public:
    Encoder(std::string& out, int quality)
        : bits_(out),
          quant_{Scaled(kLuminanceQuant, quality), Scaled(kChrominanceQuant, quality)},
          dc_{CodesOf(kDcLuminance), CodesOf(kDcChrominance)},
          ac_{CodesOf(kAcLuminance), CodesOf(kAcChrominance)} {}

    const std::array<int, 64>& Quant(int table) const { return quant_[std::size_t(table)]; }

    // Quantises and writes the block of plane at (bx, by), counted in blocks; its DC goes to
    // dcOut for the dummy blocks that may follow.
    void Block(const Plane& plane, int bx, int by, int table, int& lastDc, int* dcOut) {
        std::array<std::int32_t, 64> d{};
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                d[std::size_t(y * 8 + x)] = int(plane.At(bx * 8 + x, by * 8 + y)) - 128;
            }
        }
        ForwardDct(d);
        std::array<int, 64> q{};
        for (std::size_t i = 0; i < 64; ++i) {
            const std::int32_t divisor = quant_[std::size_t(table)][i] << 3;
            std::int32_t v = d[i];
            const bool negative = v < 0;
            v = (negative ? -v : v) + (divisor >> 1);
            v = v >= divisor ? v / divisor : 0;
            q[i] = negative ? -v : v;
        }
        *dcOut = q[0];
        Write(q, table, lastDc);
    }

    // A block beyond the picture's own blocks inside an MCU: all zero but its DC.
    void DummyBlock(int dc, int table, int& lastDc) {
        std::array<int, 64> q{};
        q[0] = dc;
        Write(q, table, lastDc);
    }

  private:
    void Write(const std::array<int, 64>& q, int table, int& lastDc) {
        const HuffmanCodes& dc = dc_[std::size_t(table)];
        const HuffmanCodes& ac = ac_[std::size_t(table)];
        const int diff = q[0] - lastDc;
        lastDc = q[0];
        PutValue(dc, 0, diff);
        int run = 0;
        for (std::size_t k = 1; k < 64; ++k) {
            const int v = q[std::size_t(kZigZag[k])];
            if (v == 0) {
                ++run;
                continue;
            }
            while (run > 15) {
                bits_.Put(ac.code[0xF0], ac.length[0xF0]);
                run -= 16;
            }
            PutValue(ac, run, v);
            run = 0;
        }
        if (run > 0) {
            bits_.Put(ac.code[0x00], ac.length[0x00]);
        }
    }

  public:
    void Finish() { bits_.Flush(); }

  private:
    // The symbol (run << 4 | size) and then size bits of the value (one's complement when
    // negative).
    void PutValue(const HuffmanCodes& codes, int run, int value) {
        const unsigned magnitude = unsigned(value < 0 ? -value : value);
        int size = 0;
        while ((magnitude >> size) != 0) {
            ++size;
        }
        const unsigned symbol = unsigned(run << 4 | size);
        bits_.Put(codes.code[symbol], codes.length[symbol]);
        if (size > 0) {
            bits_.Put(unsigned(value < 0 ? value - 1 : value), size);
        }
    }

    BitWriter bits_;
    std::array<std::array<int, 64>, 2> quant_;
    std::array<HuffmanCodes, 2> dc_;
    std::array<HuffmanCodes, 2> ac_;
};

void WriteHuffmanTable(std::string& out, int tableClass, int id, const HuffmanTable& table) {
    Marker(out, 0xC4, unsigned(2 + 1 + 16 + table.values.size()));
    out.push_back(static_cast<char>(tableClass << 4 | id));
    for (std::uint8_t b : table.bits) {
        out.push_back(static_cast<char>(b));
    }
    for (std::uint8_t v : table.values) {
        out.push_back(static_cast<char>(v));
    }
}

int DivUp(int a, int b) {
    return (a + b - 1) / b;
}

}  // namespace

std::string EncodeBaselineJpeg(const Pixels& picture, int quality) {
    const int w = picture.width;
    const int h = picture.height;
    if (picture.IsNull() || w > 65535 || h > 65535) {
        return {};
    }
    static const ColourTables colour;
    const auto& t = colour.t;
    // The MCU is 16 x 16 pixels: four luminance blocks and one block of each chroma component.
    const int mcuColumns = DivUp(w, 16);
    const int mcuRows = DivUp(h, 16);
    const int lumaBlocksWide = DivUp(w, 8);
    const int lumaBlocksHigh = DivUp(h, 8);

    // Full-size planes, padded by repeating the last column and row to whole MCUs.
    const int fullW = mcuColumns * 16;
    const int fullH = mcuRows * 16;
    Plane y{fullW, fullH, std::vector<std::uint8_t>(std::size_t(fullW) * fullH)};
    std::vector<std::uint8_t> cb(std::size_t(fullW) * fullH);
    std::vector<std::uint8_t> cr(std::size_t(fullW) * fullH);
    for (int row = 0; row < fullH; ++row) {
        const std::uint32_t* line = picture.Row(row < h ? row : h - 1);
        for (int col = 0; col < fullW; ++col) {
            const std::uint32_t p = line[col < w ? col : w - 1];
            const std::size_t r = RedOf(p), g = GreenOf(p), b = BlueOf(p);
            const std::size_t at = std::size_t(row) * fullW + col;
            y.s[at] = std::uint8_t((t[r] + t[256 + g] + t[512 + b]) >> 16);
            cb[at] = std::uint8_t((t[768 + r] + t[1024 + g] + t[1280 + b]) >> 16);
            cr[at] = std::uint8_t((t[1280 + r] + t[1536 + g] + t[1792 + b]) >> 16);
        }
    }
    // 2 x 2 averages with a bias of 1 and 2 by turns, column by column.
    const auto downsample = [&](const std::vector<std::uint8_t>& full) {
        Plane half{fullW / 2, fullH / 2,
                   std::vector<std::uint8_t>(std::size_t(fullW / 2) * (fullH / 2))};
        for (int row = 0; row < half.height; ++row) {
            int bias = 1;
            for (int col = 0; col < half.width; ++col) {
                const std::size_t a = std::size_t(2 * row) * fullW + 2 * col;
                half.s[std::size_t(row) * half.width + col] = std::uint8_t(
                    (full[a] + full[a + 1] + full[a + fullW] + full[a + fullW + 1] + bias) >> 2);
                bias ^= 3;
            }
        }
        // Below the picture's own chroma rows the last one is repeated as it came out of the
        // averaging (not averaged again from repeated picture rows).
        const int rows = DivUp(h, 2);
        for (int row = rows; row < half.height; ++row) {
            std::copy_n(half.s.begin() + std::ptrdiff_t(rows - 1) * half.width, half.width,
                        half.s.begin() + std::ptrdiff_t(row) * half.width);
        }
        return half;
    };
    const Plane cbPlane = downsample(cb);
    const Plane crPlane = downsample(cr);

    std::string out;
    Encoder encoder(out, quality);
    // Start of image, JFIF 1.01 without density or thumbnail, the two quantisation tables in
    // zig-zag order, the frame (luminance 2 x 2, chroma 1 x 1), the four Huffman tables, the scan.
    out += "\xFF\xD8";
    Marker(out, 0xE0, 16);
    out.append("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14);
    for (int table = 0; table < 2; ++table) {
        Marker(out, 0xDB, 67);
        out.push_back(static_cast<char>(table));
        for (int k = 0; k < 64; ++k) {
            out.push_back(
                static_cast<char>(encoder.Quant(table)[std::size_t(kZigZag[std::size_t(k)])]));
        }
    }
    Marker(out, 0xC0, 17);
    out.push_back(8);
    Put16(out, unsigned(h));
    Put16(out, unsigned(w));
    out.append("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    WriteHuffmanTable(out, 0, 0, kDcLuminance);
    WriteHuffmanTable(out, 1, 0, kAcLuminance);
    WriteHuffmanTable(out, 0, 1, kDcChrominance);
    WriteHuffmanTable(out, 1, 1, kAcChrominance);
    Marker(out, 0xDA, 12);
    out.append("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10);

    int lastDc[3] = {0, 0, 0};
    for (int my = 0; my < mcuRows; ++my) {
        for (int mx = 0; mx < mcuColumns; ++mx) {
            // Four luminance blocks; those past the picture's own blocks are dummies with the
            // DC of the block before them (left, or for a missing row, the last block above).
            int dcs[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const int bx = mx * 2 + (k & 1);
                const int by = my * 2 + (k >> 1);
                if (by < lumaBlocksHigh && bx < lumaBlocksWide) {
                    encoder.Block(y, bx, by, 0, lastDc[0], &dcs[k]);
                } else {
                    dcs[k] = k > 0 ? dcs[k - 1] : 0;
                    encoder.DummyBlock(dcs[k], 0, lastDc[0]);
                }
            }
            int chromaDc = 0;
            encoder.Block(cbPlane, mx, my, 1, lastDc[1], &chromaDc);
            encoder.Block(crPlane, mx, my, 1, lastDc[2], &chromaDc);
        }
    }
    encoder.Finish();
    out += "\xFF\xD9";
    return out;
}

}  // namespace zoptra

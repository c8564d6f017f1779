/*
 * Checks the path from a file name to pixels: the extension chooses a format, the headers give the
 * claimed size and whether the data is all there, and the decoder yields pixels or an error text.
 * Helpers build or patch BMP, PNG and JPEG bytes that claim sizes they do not hold. Refusals for
 * size are told from other failures by the words "too large" in the error, so changing that text
 * breaks these tests.
 */
#include <gtest/gtest.h>

#include "imaging/PictureDecode.h"
#include "imaging/PictureHeaders.h"
#include "tests/core/TestNames.h"
#include "tests/imaging/TestPictures.h"

namespace zoptra {
namespace {

// One name with the format expected under each matching rule. The two differ for mixed case such
// as a.Png and for jpeg, which the exact rule does not take.
struct ExtensionCase {
    const char16_t* name;
    PictureFormat exact;
    PictureFormat anyCase;
};

class PictureExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(PictureExtension, ChoosesTheDecoder) {
    const ExtensionCase c = GetParam();
    EXPECT_EQ(PictureFormatOf(c.name, ExtensionMatch::Exact), c.exact);
    EXPECT_EQ(PictureFormatOf(c.name, ExtensionMatch::AnyCase), c.anyCase);
}

using F = PictureFormat;
// Just the last extension of the last path part counts: a.png.txt and /pics.png/a give no format,
// and neither does a bare "png" without a dot.
INSTANTIATE_TEST_SUITE_P(
    Names, PictureExtension,
    testing::Values(
        ExtensionCase{u"a.png", F::Png, F::Png}, ExtensionCase{u"a.PNG", F::Png, F::Png},
        ExtensionCase{u"a.Png", F::None, F::Png}, ExtensionCase{u"/x/a.jpg", F::Jpeg, F::Jpeg},
        ExtensionCase{u"a.JPG", F::Jpeg, F::Jpeg}, ExtensionCase{u"PHOTO.Jpg", F::None, F::Jpeg},
        ExtensionCase{u"a.jpeg", F::None, F::Jpeg}, ExtensionCase{u"a.bmp", F::Bmp, F::Bmp},
        ExtensionCase{u"a.BMP", F::Bmp, F::Bmp}, ExtensionCase{u"a.gif", F::None, F::None},
        ExtensionCase{u"a.png.txt", F::None, F::None},
        ExtensionCase{u"/pics.png/a", F::None, F::None}, ExtensionCase{u"png", F::None, F::None},
        ExtensionCase{u"", F::None, F::None}),
    [](const auto& p) { return test::TestName(std::u16string_view(p.param.name)); });

// A BMP header that claims a size; no pixel data follows.
std::string BmpHeaderClaiming(int width, int height) {
    // 54 bytes are the 14-byte file header and the 40-byte info header; bytes not set below stay
    // zero.
    std::string h(54, '\0');
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            // BMP numbers are little-endian, so the lowest byte goes first.
            h[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
        }
    };
    h[0] = 'B';
    h[1] = 'M';
    // The file size and the data offset are both 54, so the header agrees with the real length of
    // the string and just the claimed dimensions are out of proportion.
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    h[26] = 1;
    h[28] = 24;
    return h;
}

// CRC-32 (reflected, polynomial 0xEDB88320) as PNG chunks carry it.
std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    // Taking the bytes as unsigned matters: a negative char, such as the one for 0x89, would be
    // sign-extended and disturb the upper 24 bits.
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i) {
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is mixed in just for a set bit, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

std::string Be32(std::uint32_t v) {
    // Big-endian, as PNG stores its numbers: 100 becomes 00 00 00 64.
    return {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
}

std::string PngChunk(const std::string& type, const std::string& data) {
    // The length counts the data alone, while the checksum covers type and data. An empty chunk
    // such as IEND still takes 12 bytes.
    return Be32(std::uint32_t(data.size())) + type + data + Be32(Crc32(type + data));
}

// A PNG signature and header chunk that claim width x height (8-bit RGB), then its end.
std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
    // Two sizes of 4 bytes and these 5 make the 13 bytes of IHDR. The explicit count keeps the NUL
    // bytes of the literal.
    const std::string header = Be32(width) + Be32(height) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) + PngChunk("IEND", "");
}

TEST(PictureDecode, PngFixtureIsWellFormed) {
    // The check value of CRC-32 over "123456789" is 0xCBF43926.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    // Without a data chunk the picture cannot decode, but its claimed size must be read: the
    // refusal has to be the size check, not the missing data.
    const Result<Pixels> small = DecodePicture(PngClaiming(100, 100), PictureFormat::Png);
    ASSERT_FALSE(small.ok());
    // A modest 100 x 100 must fail for another reason, which shows that the large PNG claims below
    // are refused for their size.
    EXPECT_EQ(small.error().find(u"too large"), std::u16string::npos);
}

// A valid JPEG whose frame header is changed to claim width x height.
std::string JpegClaiming(int width, int height) {
    std::string jpeg = test::Encoded(test::Filled(16, 16, test::kRed), "JPG");
    // From the marker on come two marker bytes, two length bytes and one precision byte, so the
    // height starts at offset 5 and the width at 7.
    const std::size_t sof = jpeg.find("\xFF\xC0");
    // High byte first: 60000 is 0xEA60 and is stored as EA 60. Overwriting in place leaves the
    // segment length and the rest of the file valid.
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

TEST(PictureDecode, HeadersTellTheSizeOfAnotherEncodersFiles) {
    const Pixels picture = test::ColumnCoded(37, 21);
    for (auto [format, writer] : {std::pair{F::Png, "PNG"}, {F::Bmp, "BMP"}, {F::Jpeg, "JPG"}}) {
        const std::string bytes = test::Encoded(picture, writer);
        EXPECT_EQ(ClaimedPictureSize(bytes, format), PixelSize(37, 21)) << writer;
        EXPECT_TRUE(PictureLooksComplete(bytes, format)) << writer;
        // Twenty bytes off the end remove the whole IEND chunk of the PNG, part of the last BMP
        // row, or the end marker of the JPEG.
        EXPECT_FALSE(PictureLooksComplete(bytes.substr(0, bytes.size() - 20), format)) << writer;
    }
    EXPECT_EQ(ClaimedPictureSize("GIF89a", F::Png), std::nullopt);
}

// A bare BMP header (file and 40-byte info header) with the picture data said to start at
// dataAt; the file holds nothing past the header.
std::string BmpHeaderOnly(std::uint32_t dataAt, std::int32_t width, std::int32_t height,
                          std::uint16_t bits) {
    std::string bytes = "BM";
    // Appends the lowest count bytes of value, low byte first. The order of the calls below is the
    // layout of the header.
    const auto le = [&bytes](std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            bytes.push_back(char((value >> (8 * i)) & 0xFF));
        }
    };
    le(54, 4);  // file size
    le(0, 4);
    le(dataAt, 4);
    le(40, 4);
    le(std::uint32_t(width), 4);
    le(std::uint32_t(height), 4);
    le(1, 2);  // planes
    le(bits, 2);
    le(0, 4);  // no compression
    // The fields so far take 34 bytes; these zeros bring the header to the 54 bytes it states.
    bytes.append(20, '\0');
    return bytes;
}

TEST(PictureDecode, ABmpHeaderClaimingMoreRowsThanTheFileHoldsIsNotComplete) {
    struct Case {
        const char* name;
        std::string bytes;
        bool complete;
    };
    // BMP rows are padded to a multiple of 4 bytes, so one 24-bit pixel needs 4 bytes, not 3: the
    // header alone is one row short, and four more bytes complete it. DataBeyondTheFile claims no
    // rows, so its data offset alone must make it incomplete.
    const Case cases[] = {
        // rows of 2^33 bytes times 2^31 rows: 2^64, which wraps to 0 in 64 bits
        {"RowsTimesHeightWraps", BmpHeaderOnly(54, 0x7FFFFFFF, 0x7FFFFFFF, 32), false},
        {"TopDownRowsTimesHeightWraps", BmpHeaderOnly(54, -0x7FFFFFFF - 1, -0x7FFFFFFF - 1, 32),
         false},
        {"HugeBitsPerPixel", BmpHeaderOnly(54, 0x7FFFFFFF, 0x7FFFFFFF, 0xFFFF), false},
        {"OneRowMissing", BmpHeaderOnly(54, 1, 1, 24), false},
        {"DataBeyondTheFile", BmpHeaderOnly(0xFFFFFFFF, 0, 0, 24), false},
        {"NoRowsAtAll", BmpHeaderOnly(54, 5, 0, 24), true},
        {"OneRowPresent", BmpHeaderOnly(54, 1, 1, 24) + std::string(4, '\0'), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PictureLooksComplete(c.bytes, F::Bmp), c.complete) << c.name;
        // Completeness is necessary for decoding but not sufficient, so nothing is asked of the
        // decoder for the complete cases.
        if (!c.complete) {
            EXPECT_FALSE(DecodePicture(c.bytes, F::Bmp).ok()) << c.name;
        }
    }
}

TEST(PictureDecode, ReadsEachFormatAtItsSize) {
    const Pixels picture = test::ColumnCoded(37, 21);
    for (auto [format, writer] : {std::pair{F::Png, "PNG"}, {F::Bmp, "BMP"}, {F::Jpeg, "JPG"}}) {
        const Result<Pixels> decoded = DecodePicture(test::Encoded(picture, writer), format);
        ASSERT_TRUE(decoded.ok()) << writer;
        EXPECT_EQ(PixelSize(decoded->width, decoded->height), PixelSize(37, 21));
    }
    const Result<Pixels> png = DecodePicture(test::Encoded(picture, "PNG"), F::Png);
    // Column 36 is the last one. PNG keeps pixels exactly, so the column number can be read back
    // without a tolerance.
    EXPECT_EQ(test::SourceColumn(png.value(), 36, 3), 36);
}

// An APP1 segment holding an end-of-image marker, as an embedded thumbnail does, after SOI.
std::string WithThumbnailSegment(const std::string& jpeg) {
    // The length 8 covers its own two bytes and the six that follow, so a reader that honours
    // lengths skips the inner FF D9. The count of 10 keeps the NUL bytes.
    const std::string segment("\xFF\xE1\x00\x08\xFF\xD8\x00\x00\xFF\xD9", 10);
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

TEST(PictureDecode, JpegMayCarryBytesAfterItsEnd) {
    const std::string jpeg = test::Encoded(test::Filled(16, 8, test::kBlue), "JPG");
    // The file no longer ends in FF D9, so looking at its last two bytes is not enough to find the
    // end of the picture.
    EXPECT_TRUE(DecodePicture(jpeg + std::string(300, '\x55'), F::Jpeg).ok());
    EXPECT_TRUE(DecodePicture(WithThumbnailSegment(jpeg), F::Jpeg).ok());
}

TEST(PictureDecode, RefusesBadInput) {
    const std::string png = test::Encoded(test::ColumnCoded(64, 64), "PNG");
    const std::string jpeg = test::Encoded(test::ColumnCoded(64, 64), "JPG");
    const std::string bmp = test::Encoded(test::ColumnCoded(64, 64), "BMP");
    // The word "claiming" in a label has meaning: it selects the extra check for "too large"
    // below. The cut JPEG with a thumbnail still contains an end marker, inside the segment, so
    // finding one somewhere must not pass for a complete file. 20000 x 10 is just 200000 pixels
    // and tests the limit on a side, not on the area.
    struct Case {
        const char* what;
        std::string bytes;
        PictureFormat format;
    } cases[] = {
        {"empty", "", F::Png},
        {"text", "hello, this is no picture", F::Jpeg},
        {"truncated png", png.substr(0, png.size() - 40), F::Png},
        {"truncated jpeg", jpeg.substr(0, jpeg.size() * 2 / 3), F::Jpeg},
        {"truncated jpeg with a thumbnail",
         WithThumbnailSegment(jpeg).substr(0, jpeg.size() * 2 / 3), F::Jpeg},
        {"truncated bmp", bmp.substr(0, bmp.size() / 2), F::Bmp},
        {"jpeg named png", jpeg, F::Png},
        {"no format", png, F::None},
        {"bmp claiming 100000 x 100000", BmpHeaderClaiming(100000, 100000), F::Bmp},
        {"bmp claiming 20000 x 10", BmpHeaderClaiming(20000, 10), F::Bmp},
        {"jpeg claiming 60000 x 60000", JpegClaiming(60000, 60000), F::Jpeg},
        {"png claiming 1000000 x 1000000", PngClaiming(1000000, 1000000), F::Png},
        {"png claiming 16000 x 16000", PngClaiming(16000, 16000), F::Png},
        {"jpeg claiming 10000 x 9000", JpegClaiming(10000, 9000), F::Jpeg},
    };
    for (const Case& c : cases) {
        const Result<Pixels> decoded = DecodePicture(c.bytes, c.format);
        EXPECT_FALSE(decoded.ok()) << c.what;
        EXPECT_FALSE(decoded.error().empty()) << c.what;
        if (std::string_view(c.what).find("claiming") != std::string_view::npos) {
            EXPECT_NE(decoded.error().find(u"too large"), std::u16string::npos) << c.what;
        }
    }
}

TEST(PictureDecode, FileErrorsNameTheFile) {
    test::TempFiles files;
    const std::u16string missing = files.Path("gone.png");
    const std::u16string text = files.Write("notes.bmp", "plain text");
    // The content is a valid JPEG, so the exact rule must refuse it for its mixed-case extension;
    // the last check reads the same file with AnyCase.
    const std::u16string mixed =
        files.Write("PHOTO.Jpg", test::Encoded(test::Filled(4, 4, test::kRed), "JPG"));
    for (const std::u16string& name : {missing, text, mixed}) {
        const Result<Pixels> decoded = DecodePictureFile(name, ExtensionMatch::Exact);
        EXPECT_FALSE(decoded.ok());
        // Takes the part after the last slash, so the error may give either the bare file name or
        // the full path.
        EXPECT_NE(decoded.error().find(name.substr(name.rfind(u'/') + 1)), std::u16string::npos);
    }
    EXPECT_TRUE(DecodePictureFile(mixed, ExtensionMatch::AnyCase).ok());
}

}  // namespace
}  // namespace zoptra

// The tool's JPEG encoder against libjpeg, whose output it reproduces: jpeg_set_defaults, then
// jpeg_set_quality(q, TRUE), RGB input. The same bytes for every size (whole and partial MCUs,
// single rows and columns), content and quality here. Linux only: libjpeg is the reference.

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "imaging/PictureBytes.h"
#include "tests/imaging/TestPictures.h"

namespace zoptra {
namespace {

std::string LibjpegOf(const Pixels& picture, int quality) {
    std::vector<unsigned char> rgb;
    for (const std::uint32_t p : picture.argb) {
        rgb.insert(rgb.end(),
                   {static_cast<unsigned char>(RedOf(p)), static_cast<unsigned char>(GreenOf(p)),
                    static_cast<unsigned char>(BlueOf(p))});
    }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(picture.width);
    cinfo.image_height = JDIMENSION(picture.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            rgb.data() + std::size_t(cinfo.next_scanline) * std::size_t(picture.width) * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}

// Stripes of a two-pixel pitch: sharp edges in every block, large AC values.
Pixels Checks(int width, int height) {
    Pixels picture(width, height, test::kBlack);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((x / 2 + y / 2) % 2 == 1) {
                picture.At(x, y) = test::kWhite;
            }
        }
    }
    return picture;
}

// The offset of the first byte that differs, or -1.
long FirstDifference(const std::string& a, const std::string& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            return long(i);
        }
    }
    return a.size() == b.size() ? -1 : long(std::min(a.size(), b.size()));
}

TEST(JpegAgainstLibjpeg, GivesTheSameBytes) {
    const int sizes[][2] = {{1, 1},    {2, 1},    {1, 2},     {8, 8},    {15, 15}, {16, 16},
                            {17, 3},   {3, 17},   {33, 47},   {100, 1},  {1, 100}, {130, 80},
                            {274, 80}, {240, 80}, {480, 272}, {800, 480}};
    for (const auto& size : sizes) {
        const Pixels pictures[] = {test::Noise(size[0], size[1]),
                                   test::ColumnCoded(size[0], size[1]), Checks(size[0], size[1]),
                                   test::Filled(size[0], size[1], test::Rgb(128, 128, 128))};
        for (const Pixels& picture : pictures) {
            for (const bool compress : {false, true}) {
                const std::string ours = BitmapToJpeg(picture, 0, 0, compress);
                const std::string theirs =
                    LibjpegOf(picture, compress ? kJpegCompressedQuality : kJpegQuality);
                EXPECT_EQ(FirstDifference(ours, theirs), -1)
                    << size[0] << " x " << size[1] << (compress ? " compressed" : "");
            }
        }
    }
}

}  // namespace
}  // namespace zoptra

/*
 * Makes the pictures and files that the imaging tests feed to the code under test. Pictures are
 * computed from coordinates or a fixed seed, so expected values can be worked out and runs repeat.
 * Encoded turns them into file bytes with stb_image_write, which is compiled in here as static
 * functions so that its symbols cannot clash with another copy at link time.
 */
#include "tests/imaging/TestPictures.h"

#include <vector>

#include "core/Utf.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace zoptra::test {

Pixels ColumnCoded(int width, int height) {
    Pixels image(width, height, kBlack);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Column 300 gets red 44 and green 1, and SourceColumn gives back 44 + 256 * 1 = 300.
            // This holds for columns below 65536.
            image.At(x, y) = Rgb(unsigned(x & 0xFF), unsigned(x >> 8), unsigned(y & 0xFF));
        }
    }
    return image;
}

int SourceColumn(const Pixels& image, int x, int y) {
    const std::uint32_t p = image.At(x, y);
    return int(RedOf(p) + 256 * GreenOf(p));
}

Pixels Filled(int width, int height, std::uint32_t colour) {
    return Pixels(width, height, colour);
}

void FillRect(Pixels& image, int left, int top, int width, int height, std::uint32_t colour) {
    // The right and bottom edges are exclusive and nothing is clipped, so the rectangle must lie
    // inside the image. A width or height of 0 paints nothing.
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            image.At(x, y) = colour;
        }
    }
}

Pixels Noise(int width, int height) {
    Pixels image(width, height, kBlack);
    unsigned seed = 12345;
    for (std::uint32_t& p : image.argb) {
        unsigned c[3];
        for (unsigned& v : c) {
            // Unsigned arithmetic wraps by definition, so the sequence is the same on platforms
            // with a 32-bit unsigned.
            seed = seed * 1103515245u + 12345u;
            // Uses bits 16 to 23, because the low bits of such a generator repeat after short
            // periods.
            v = (seed >> 16) & 0xFF;
        }
        p = Rgb(c[0], c[1], c[2]);
    }
    return image;
}

namespace {

// The writer may hand over its output in several pieces, so each is appended to the string behind
// context.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}

}  // namespace

// A format other than the three names gives an empty string, which a test would then see as a bad
// picture.
std::string Encoded(const Pixels& image, const char* format) {
    const std::string name = format;
    const int channels = name == "PNG" ? 4 : 3;
    std::vector<unsigned char> bytes;
    for (const std::uint32_t p : image.argb) {
        bytes.insert(bytes.end(),
                     {static_cast<unsigned char>(RedOf(p)), static_cast<unsigned char>(GreenOf(p)),
                      static_cast<unsigned char>(BlueOf(p))});
        if (channels == 4) {
            bytes.push_back(static_cast<unsigned char>(AlphaOf(p)));
        }
    }
    std::string out;
    if (name == "PNG") {
        // The last argument is the row stride in bytes; rows are packed without gaps, 4 bytes a
        // pixel.
        stbi_write_png_to_func(Append, &out, image.width, image.height, 4, bytes.data(),
                               image.width * 4);
    } else if (name == "BMP") {
        stbi_write_bmp_to_func(Append, &out, image.width, image.height, 3, bytes.data());
    } else if (name == "JPG") {
        stbi_write_jpg_to_func(Append, &out, image.width, image.height, 3, bytes.data(), 90);
    }
    return out;
}

std::u16string TempFiles::Write(const std::string& name, const std::string& bytes) {
    // The file is written first, then named by Path, so both methods give the same text for the
    // same name.
    dir_.Write(name, bytes);
    return Path(name);
}

std::u16string TempFiles::Path(const std::string& name) const {
    return Utf8ToUtf16((dir_.path() / name).string());
}

}  // namespace zoptra::test

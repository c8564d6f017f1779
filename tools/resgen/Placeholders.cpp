#include "tools/resgen/Placeholders.h"

#include <cstdio>
// libjpeg's header needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "resources/AsciiCase.h"
#include "resources/DownloadItems.h"
#include "resources/DownloadPositions.h"
#include "resources/ResourceNames.h"

namespace zoptra::resgen {

namespace {

constexpr int kWideSlot = 75;
constexpr int kHeight = 80;
constexpr int kWidth = 130;
constexpr int kWideWidth = 274;
constexpr int kJpegQuality = 90;

struct Rgb {
    unsigned char r, g, b;
};

constexpr Rgb kBackground{0xDD, 0xE4, 0xEC};
constexpr Rgb kFrame{0x7A, 0x8A, 0x9C};
constexpr Rgb kInk{0x22, 0x33, 0x48};

class Picture {
  public:
    Picture(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {}

    int width() const { return width_; }
    int height() const { return height_; }

    void Fill(Rgb c) { std::fill(pixels_.begin(), pixels_.end(), c); }

    void Frame(int thickness, Rgb c) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (x < thickness || y < thickness || x >= width_ - thickness ||
                    y >= height_ - thickness) {
                    At(x, y) = c;
                }
            }
        }
    }

    // Blends a grey coverage value (0 to 255) of colour c into the pixel.
    void Blend(int x, int y, int coverage, Rgb c) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return;
        }
        Rgb& p = At(x, y);
        auto mix = [coverage](unsigned char under, unsigned char over) {
            return static_cast<unsigned char>((under * (255 - coverage) + over * coverage) / 255);
        };
        p = {mix(p.r, c.r), mix(p.g, c.g), mix(p.b, c.b)};
    }

    const Rgb* Row(int y) const {
        return &pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)];
    }

  private:
    Rgb& At(int x, int y) {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }

    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

// Draws text centred on the row centreY, at the pixel size, smaller when it would not fit.
bool DrawText(FT_Face face, const std::string& text, int pixels, int centreY, Picture& picture) {
    const int room = picture.width() - 12;
    for (; pixels > 6; --pixels) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
            return false;
        }
        long width = 0;
        for (char c : text) {
            if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) != 0) {
                return false;
            }
            width += face->glyph->advance.x;
        }
        if (width / 64 <= room) {
            break;
        }
    }
    const long ascender = face->size->metrics.ascender / 64;
    const long descender = face->size->metrics.descender / 64;
    const long baseline = centreY + (ascender + descender) / 2;
    long penX = 0;
    for (char c : text) {
        FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT);
        penX += face->glyph->advance.x;
    }
    penX = (static_cast<long>(picture.width()) * 64 - penX) / 2;
    for (char c : text) {
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) {
            return false;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const long left = penX / 64 + face->glyph->bitmap_left;
        const long top = baseline - face->glyph->bitmap_top;
        for (unsigned y = 0; y < bitmap.rows; ++y) {
            for (unsigned x = 0; x < bitmap.width; ++x) {
                const int coverage =
                    bitmap.buffer[static_cast<int>(y) * bitmap.pitch + static_cast<int>(x)];
                picture.Blend(static_cast<int>(left + x), static_cast<int>(top + y), coverage,
                              kInk);
            }
        }
        penX += face->glyph->advance.x;
    }
    return true;
}

bool EncodeJpeg(const Picture& picture, std::string& jpeg) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width());
    cinfo.image_height = static_cast<JDIMENSION>(picture.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(picture.width()) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const Rgb* pixels = picture.Row(static_cast<int>(cinfo.next_scanline));
        for (int x = 0; x < picture.width(); ++x) {
            row[static_cast<std::size_t>(x) * 3] = pixels[x].r;
            row[static_cast<std::size_t>(x) * 3 + 1] = pixels[x].g;
            row[static_cast<std::size_t>(x) * 3 + 2] = pixels[x].b;
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    jpeg.assign(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return !jpeg.empty();
}

}  // namespace

bool BuildPlaceholders(const FontFaces& faces, ResourceList& out, std::string& error) {
    const FT_Face face = faces.Face("label");
    if (face == nullptr) {
        error = "no label font for the placeholder pictures";
        return false;
    }
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        Picture picture(slot == kWideSlot ? kWideWidth : kWidth, kHeight);
        picture.Fill(kBackground);
        picture.Frame(2, kFrame);
        const auto& item = DownloadItems[static_cast<std::size_t>(ItemRowOfPos(PosOfSlot(slot)))];
        if (!DrawText(face, "Slot " + std::to_string(slot), 26, 31, picture) ||
            !DrawText(face, std::string(item.Name), 15, 60, picture)) {
            error = "cannot draw the label of slot " + std::to_string(slot);
            return false;
        }
        NamedResource resource{AsciiUpper(PlaceholderResourceName(slot)), {}};
        if (!EncodeJpeg(picture, resource.bytes)) {
            error = "cannot encode the placeholder of slot " + std::to_string(slot);
            return false;
        }
        out.push_back(std::move(resource));
    }
    return true;
}

}  // namespace zoptra::resgen

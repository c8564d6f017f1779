#include "tools/resgen/GlyphRenderer.h"

#include <algorithm>
#include <cmath>

namespace zoptra::resgen {

namespace {

constexpr double kTextFill = 0.92;           // of the cell height, for the ascender to descender
constexpr double kTextWidthFill = 0.9;       // of the cell width, for the digit advance
constexpr double kIdeographicFill = 0.95;    // of the cell side, for the em square
constexpr double kFillOverflow = 1.04;       // box drawing: drawn this much larger, then clipped
constexpr double kIdeographicAscent = 0.88;  // of the em, above the baseline (CJK fonts)

FT_F26Dot6 ToSize(double pixels) {
    return static_cast<FT_F26Dot6>(std::lround(pixels * 64.0));
}

// Box drawing and block elements span the whole cell so that they join their neighbours.
bool FillsCell(char32_t c) {
    return c >= 0x2500 && c <= 0x259F;
}

struct Bitmap {
    int width = 0;
    int rows = 0;
    int left = 0;
    int top = 0;
    int pitch = 0;
    const unsigned char* bits = nullptr;

    bool Ink(int x, int y) const { return (bits[y * pitch + x / 8] & (0x80 >> (x % 8))) != 0; }
};

bool RenderMono(FT_Face face, FT_UInt index, FT_F26Dot6 xSize, FT_F26Dot6 ySize, Bitmap& out) {
    if (FT_Set_Char_Size(face, xSize, ySize, 72, 72) != 0 ||
        FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO && slot->bitmap.rows != 0) {
        return false;
    }
    out.width = static_cast<int>(slot->bitmap.width);
    out.rows = static_cast<int>(slot->bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.pitch = slot->bitmap.pitch;
    out.bits = slot->bitmap.buffer;
    return true;
}

struct InkSpan {
    int begin = 0;
    int end = 0;  // exclusive
};

InkSpan InkColumns(const Bitmap& bitmap) {
    InkSpan span{bitmap.width, 0};
    for (int y = 0; y < bitmap.rows; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.Ink(x, y)) {
                span.begin = std::min(span.begin, x);
                span.end = std::max(span.end, x + 1);
            }
        }
    }
    return span.end == 0 ? InkSpan{} : span;
}

void Blit(const Bitmap& bitmap, int x0, int y0, int width, int height, std::string& cell) {
    const int bytesPerRow = (width + 7) / 8;
    for (int y = 0; y < bitmap.rows; ++y) {
        const int cy = y0 + y;
        if (cy < 0 || cy >= height) {
            continue;
        }
        for (int x = 0; x < bitmap.width; ++x) {
            const int cx = x0 + x;
            if (cx < 0 || cx >= width || !bitmap.Ink(x, y)) {
                continue;
            }
            auto& byte = cell[static_cast<std::size_t>(cy) * static_cast<std::size_t>(bytesPerRow) +
                              static_cast<std::size_t>(cx / 8)];
            byte = static_cast<char>(static_cast<unsigned char>(byte) | (0x80 >> (cx % 8)));
        }
    }
}

}  // namespace

GlyphRenderer::GlyphRenderer(const FontFaces& faces) : mono_(faces.Face("mono")) {
    for (const char* role : {"mono", "sans", "hebrew", "arabic", "thai", "cjk"}) {
        if (FT_Face face = faces.Face(role)) {
            textChain_.push_back(face);
        }
    }
    for (const char* role : {"cjk", "mono", "sans", "hebrew", "arabic", "thai"}) {
        if (FT_Face face = faces.Face(role)) {
            ideographicChain_.push_back(face);
        }
    }
}

const std::vector<FT_Face>& GlyphRenderer::Chain(CellStyle style) const {
    return style == CellStyle::Text ? textChain_ : ideographicChain_;
}

bool GlyphRenderer::Find(char32_t c, CellStyle style, Placed& placed) const {
    for (FT_Face face : Chain(style)) {
        if (const FT_UInt index = FT_Get_Char_Index(face, c); index != 0) {
            placed = {face, index};
            return true;
        }
    }
    return false;
}

std::string GlyphRenderer::FamilyOf(char32_t c, CellStyle style) const {
    Placed placed{};
    if (c == 0 || !Find(c, style, placed) || placed.face->family_name == nullptr) {
        return {};
    }
    return placed.face->family_name;
}

GlyphRenderer::Metrics GlyphRenderer::CellMetrics(int width, int height, CellStyle style) {
    const auto key = std::make_tuple(width, height, style);
    if (const auto it = metrics_.find(key); it != metrics_.end()) {
        return it->second;
    }
    Metrics m{};
    if (style == CellStyle::Ideographic) {
        const double em = std::floor(std::min(width, height) * kIdeographicFill);
        m.xPixels = m.yPixels = em;
        m.baseline = static_cast<int>(std::lround((height - em) / 2 + em * kIdeographicAscent));
    } else {
        // The main face's line (ascender to descender) fills the height; its digit advance
        // keeps to the width.
        const double upem = mono_->units_per_EM;
        const double ascender = mono_->ascender / upem;
        const double span = (mono_->ascender - mono_->descender) / upem;
        const double yPixels = height * kTextFill / span;
        double advance = 0.6;
        if (FT_Load_Char(mono_, '0', FT_LOAD_NO_SCALE) == 0) {
            advance = static_cast<double>(mono_->glyph->advance.x) / upem;
        }
        const double xPixels = std::min(yPixels, width * kTextWidthFill / advance);
        m.xPixels = xPixels;
        m.yPixels = yPixels;
        m.baseline =
            static_cast<int>(std::lround((height - span * yPixels) / 2 + ascender * yPixels));
    }
    metrics_[key] = m;
    return m;
}

const std::string& GlyphRenderer::Render(char32_t c, int width, int height, CellStyle style) {
    const auto key = std::make_tuple(c, width, height, style);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        it = cache_.emplace(key, Draw(c, width, height, style)).first;
    }
    return it->second;
}

bool GlyphRenderer::DrawFilling(const Placed& placed, int width, int height, std::string& cell) {
    const FT_Face face = placed.face;
    const double upem = face->units_per_EM;
    if (FT_Load_Glyph(face, placed.index, FT_LOAD_NO_SCALE) != 0 || face->glyph->advance.x == 0) {
        return false;
    }
    const double advance = static_cast<double>(face->glyph->advance.x) / upem;
    const double span = (face->ascender - face->descender) / upem;
    // Drawn a little larger than the cell and clipped, so that hinting and rounding cannot
    // leave a gap at an edge that a line or block should reach.
    const double xPixels = width * kFillOverflow / advance;
    const double yPixels = height * kFillOverflow / span;
    Bitmap bitmap;
    if (!RenderMono(face, placed.index, ToSize(xPixels), ToSize(yPixels), bitmap)) {
        return false;
    }
    const double shiftX = width * (kFillOverflow - 1) / 2;
    const double shiftY = height * (kFillOverflow - 1) / 2;
    const int baseline = static_cast<int>(std::lround(face->ascender / upem * yPixels - shiftY));
    const int left = static_cast<int>(std::lround(bitmap.left - shiftX));
    Blit(bitmap, left, baseline - bitmap.top, width, height, cell);
    return true;
}

std::string GlyphRenderer::Draw(char32_t c, int width, int height, CellStyle style) {
    const int bytesPerRow = (width + 7) / 8;
    std::string cell(static_cast<std::size_t>(bytesPerRow * height), '\0');
    Placed placed{};
    if (c == 0 || !Find(c, style, placed)) {
        return cell;
    }
    if (FillsCell(c) && placed.face == mono_ && DrawFilling(placed, width, height, cell)) {
        return cell;
    }
    const Metrics m = CellMetrics(width, height, style);
    const int margin = std::max(1, width / 20);
    const int room = width - 2 * margin > 0 ? width - 2 * margin : width;
    Bitmap bitmap;
    double scale = 1.0;
    // A glyph too big for the cell is drawn smaller until it fits (a few steps at most).
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (!RenderMono(placed.face, placed.index, ToSize(m.xPixels * scale),
                        ToSize(m.yPixels * scale), bitmap)) {
            return cell;
        }
        if (bitmap.width <= room && bitmap.rows <= height) {
            break;
        }
        const double fit = std::min(static_cast<double>(room) / std::max(bitmap.width, 1),
                                    static_cast<double>(height) / std::max(bitmap.rows, 1));
        scale *= std::min(fit, 0.97);
    }
    // Centred on its ink: a hinted bitmap may carry an empty column at one side.
    const InkSpan ink = InkColumns(bitmap);
    const int x0 = (width - (ink.end - ink.begin)) / 2 - ink.begin;
    const int y0 = std::clamp(m.baseline - bitmap.top, 0, std::max(0, height - bitmap.rows));
    Blit(bitmap, x0, y0, width, height, cell);
    return cell;
}

}  // namespace zoptra::resgen

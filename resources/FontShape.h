#pragma once
// The shape of a font resource: glyph cells of Width x Height pixels, each stored row by row,
// every row padded to whole bytes, most significant bit first (the leftmost pixel).

#include <optional>
#include <string_view>

namespace zoptra {

enum class FontLayout {
    CodePage,   // 256 glyphs for the codes 00 to FF
    InterChar,  // 12 glyphs for the codes 23 24 40 5B 5C 5D 5E 60 7B 7C 7D 7E
    Gbk,        // 126 x 191 cells: lead bytes 81 to FE, trail bytes 40 to FE
};

struct FontShape {
    FontLayout Layout;
    int Width;
    int Height;

    int BytesPerRow() const { return (Width + 7) / 8; }
    int BytesPerGlyph() const { return BytesPerRow() * Height; }
    int GlyphCount() const;
    int TotalBytes() const { return GlyphCount() * BytesPerGlyph(); }
};

inline constexpr int kInterCharGlyphCount = 12;
inline constexpr int kGbkLeadCount = 126;   // 0x81 .. 0xFE
inline constexpr int kGbkTrailCount = 191;  // 0x40 .. 0xFE

// The code of glyph i: a byte for the code-page and international layouts, lead * 256 + trail
// for GBK.
int GlyphCode(FontLayout layout, int index);

// The shape of a font item row for a model row, or nothing when the row is not a font row.
std::optional<FontShape> FontShapeOfItem(int itemRow, int modelRow);

// The shape of a font resource by its name (ignoring case), or nothing when the name is not
// that of a font resource.
std::optional<FontShape> FontShapeOfResource(std::string_view resourceName);

}  // namespace zoptra

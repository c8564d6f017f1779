#pragma once
// Draws one character into a glyph cell: 1 bit per pixel, row by row, each row padded to whole
// bytes, the leftmost pixel in the most significant bit.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tools/resgen/FontFaces.h"

namespace zoptra::resgen {

// Text: Latin-like cells with the baseline of the main face, glyphs kept at one size.
// Ideographic: square cells for Chinese, the em square filling the cell.
enum class CellStyle { Text, Ideographic };

class GlyphRenderer {
  public:
    explicit GlyphRenderer(const FontFaces& faces);

    // The cell of width x height pixels showing c, drawn once and then reused; character 0 is
    // an empty cell. A character no face holds gives an empty cell and is counted as missing.
    const std::string& Render(char32_t c, int width, int height, CellStyle style);

    // The family name of the face that draws the character, or empty when none does.
    std::string FamilyOf(char32_t c, CellStyle style) const;

  private:
    struct Metrics {
        double xPixels;  // the character size
        double yPixels;
        int baseline;  // rows from the top of the cell to the baseline
    };
    struct Placed {
        FT_Face face;
        FT_UInt index;
    };

    const std::vector<FT_Face>& Chain(CellStyle style) const;
    bool Find(char32_t c, CellStyle style, Placed& placed) const;
    Metrics CellMetrics(int width, int height, CellStyle style);
    std::string Draw(char32_t c, int width, int height, CellStyle style);
    bool DrawFilling(const Placed& placed, int width, int height, std::string& cell);

    FT_Face mono_;
    std::vector<FT_Face> textChain_;
    std::vector<FT_Face> ideographicChain_;
    std::map<std::tuple<char32_t, int, int, CellStyle>, std::string> cache_;
    std::map<std::tuple<int, int, CellStyle>, Metrics> metrics_;
};

}  // namespace zoptra::resgen

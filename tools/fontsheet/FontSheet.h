#pragma once
// A font resource drawn as a character table: one cell per glyph, 16 to a row, the code of the
// row's first glyph in the left margin and the low hex digit above each column.

#include <QImage>

#include <string>
#include <string_view>

#include "resources/FontShape.h"

namespace zoptra {

struct FontSheetOptions {
    int scale = 1;       // pixels of the sheet per pixel of a glyph
    int firstCode = -1;  // the range of codes to draw; -1: from the first / to the last glyph
    int lastCode = -1;
};

// The glyph at index of a font resource's bytes, as a 1-bit image (white paper, black ink).
QImage GlyphImage(std::string_view bytes, const FontShape& shape, int index);

// The sheet of the resource; a null image and error when the name is not that of a font
// resource or its size does not match its shape.
QImage DrawFontSheet(std::string_view resourceName, const FontSheetOptions& options,
                     std::string& error);

}  // namespace zoptra

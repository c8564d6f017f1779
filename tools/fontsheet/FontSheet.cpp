#include "tools/fontsheet/FontSheet.h"

#include <QFont>
#include <QPainter>

#include <map>
#include <vector>

#include "resources/BuiltinResources.h"

namespace zoptra {

namespace {

constexpr int kColumns = 16;
constexpr int kGap = 1;  // grid line between cells
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kInk(0x10, 0x10, 0x10);
const QColor kGrid(0xB0, 0xB8, 0xC4);
const QColor kMargin(0xEE, 0xF1, 0xF5);
const QColor kLabel(0x30, 0x40, 0x60);

QString Hex(int value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

QImage GlyphImage(std::string_view bytes, const FontShape& shape, int index) {
    QImage glyph(shape.Width, shape.Height, QImage::Format_RGB32);
    glyph.fill(kPaper);
    const std::size_t base = static_cast<std::size_t>(index) * shape.BytesPerGlyph();
    for (int y = 0; y < shape.Height; ++y) {
        for (int x = 0; x < shape.Width; ++x) {
            const std::size_t at = base + static_cast<std::size_t>(y * shape.BytesPerRow() + x / 8);
            if (at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & (0x80 >> (x % 8)))) {
                glyph.setPixelColor(x, y, kInk);
            }
        }
    }
    return glyph;
}

QImage DrawFontSheet(std::string_view resourceName, const FontSheetOptions& options,
                     std::string& error) {
    const BuiltinResource* resource = FindBuiltinResource(resourceName);
    const auto shape = FontShapeOfResource(resourceName);
    if (resource == nullptr || !shape) {
        error = "no font resource named " + std::string(resourceName);
        return {};
    }
    if (resource->Bytes.size() != static_cast<std::size_t>(shape->TotalBytes())) {
        error = std::string(resource->Name) + " has " + std::to_string(resource->Bytes.size()) +
                " bytes, its shape needs " + std::to_string(shape->TotalBytes());
        return {};
    }
    // One row per run of 16 codes (code & ~0xF), one column per low hex digit.
    std::map<int, std::vector<int>> rows;
    for (int i = 0; i < shape->GlyphCount(); ++i) {
        const int code = GlyphCode(shape->Layout, i);
        if ((options.firstCode < 0 || code >= options.firstCode) &&
            (options.lastCode < 0 || code <= options.lastCode)) {
            rows[code & ~0xF].push_back(i);
        }
    }
    if (rows.empty()) {
        error = "no glyph of " + std::string(resource->Name) + " in the range of codes";
        return {};
    }
    const int scale = options.scale < 1 ? 1 : options.scale;
    const int cellW = shape->Width * scale;
    const int cellH = shape->Height * scale;
    const int digits = shape->Layout == FontLayout::Gbk ? 4 : 2;

    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(14);
    const int labelW = 14 * digits + 12;
    const int headerH = 24;
    const int width = labelW + kColumns * (cellW + kGap) + kGap;
    const int height = headerH + static_cast<int>(rows.size()) * (cellH + kGap) + kGap;
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(kMargin);

    QPainter painter(&sheet);
    painter.setFont(font);
    painter.setPen(kLabel);
    painter.fillRect(labelW, headerH, width - labelW, height - headerH, kGrid);
    for (int column = 0; column < kColumns; ++column) {
        const QRect header(labelW + kGap + column * (cellW + kGap), 0, cellW, headerH);
        painter.drawText(header, Qt::AlignCenter, Hex(column, 1));
    }
    int y = headerH + kGap;
    for (const auto& [rowCode, indices] : rows) {
        painter.drawText(QRect(0, y, labelW - 6, cellH), Qt::AlignRight | Qt::AlignVCenter,
                         Hex(rowCode, digits));
        for (int column = 0; column < kColumns; ++column) {
            painter.fillRect(labelW + kGap + column * (cellW + kGap), y, cellW, cellH, kMargin);
        }
        for (const int index : indices) {
            const int column = GlyphCode(shape->Layout, index) & 0xF;
            const QImage glyph = GlyphImage(resource->Bytes, *shape, index);
            painter.drawImage(QRect(labelW + kGap + column * (cellW + kGap), y, cellW, cellH),
                              glyph);
        }
        y += cellH + kGap;
    }
    painter.end();
    return sheet;
}

}  // namespace zoptra

#include "tools/vdisplay/DisplayRender.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <functional>

#include "core/Catalogues.h"
#include "core/CodePage.h"
#include "core/Colour.h"

namespace zoptra {

namespace {

constexpr int kQrSide = 192;

QColor ColourOf565(std::int32_t value) {
    const std::int32_t rgb = Rgb565To888(static_cast<std::uint16_t>(value & 0xFFFF));
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The display's bytes as text, through the code page it was told to use.
QString TextOf(const std::string& bytes, int codePageNo) {
    const int row = IndexOfCodePageNoNew(codePageNo);
    const int windowsPage = row >= 0 ? CodePages[static_cast<std::size_t>(row)].CodePageName : 437;
    const auto wide = CodePageToWide(bytes, windowsPage);
    if (!wide.ok()) {
        return QString::fromLatin1(bytes.data(), static_cast<int>(bytes.size()));
    }
    return QString::fromStdU16String(wide.value());
}

// A stored picture: raw RGB565 of the panel's size (low byte first), else JPEG.
QImage PictureOf(const std::string& bytes, int width, int height) {
    if (bytes.size() == static_cast<std::size_t>(width) * height * 2) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 2;
                const auto v =
                    static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                               (static_cast<unsigned char>(bytes[at + 1]) << 8));
                row[x] = ColourOf565(v).rgb();
            }
        }
        return image;
    }
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                       static_cast<int>(bytes.size()));
    return image;
}

QImage QrImage(const DisplayScreen& screen) {
    QImage image(kQrSide, kQrSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (screen.qrBitmap.size() == kQrSide * kQrSide / 8) {
        for (int i = 0; i < kQrSide * kQrSide; ++i) {
            const auto byte =
                static_cast<unsigned char>(screen.qrBitmap[static_cast<std::size_t>(i / 8)]);
            if (byte & (0x80 >> (i % 8))) {
                image.setPixel(i % kQrSide, i / kQrSide, qRgb(0, 0, 0));
            }
        }
        return image;
    }
    // The display draws its own code; here a stand-in with the three finder marks and a pattern
    // that follows the text, with the text under it.
    QPainter p(&image);
    const std::size_t h = std::hash<std::string>{}(screen.qrText);
    const int cell = 8;
    for (int y = 0; y < kQrSide / cell; ++y) {
        for (int x = 0; x < kQrSide / cell; ++x) {
            const std::size_t bit =
                (h >> ((x * 7 + y * 13) % 61)) ^ static_cast<std::size_t>(x * y);
            if (bit & 1) {
                p.fillRect(x * cell, y * cell, cell, cell, Qt::black);
            }
        }
    }
    for (const QPoint corner : {QPoint(0, 0), QPoint(kQrSide - 56, 0), QPoint(0, kQrSide - 56)}) {
        p.fillRect(QRect(corner, QSize(56, 56)), Qt::white);
        p.fillRect(QRect(corner, QSize(48, 48)), Qt::black);
        p.fillRect(QRect(corner + QPoint(8, 8), QSize(32, 32)), Qt::white);
        p.fillRect(QRect(corner + QPoint(16, 16), QSize(16, 16)), Qt::black);
    }
    return image;
}

void DrawLines(QPainter& p, const QRect& area, const QStringList& lines, const QColor& colour) {
    if (lines.isEmpty()) {
        return;
    }
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(std::max(
        10, std::min(area.height() / (static_cast<int>(lines.size()) + 1), area.width() / 22)));
    p.setFont(font);
    p.setPen(colour);
    const int step = area.height() / static_cast<int>(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        p.drawText(QRect(area.left(), area.top() + i * step, area.width(), step),
                   Qt::AlignCenter | Qt::TextSingleLine, lines[i]);
    }
}

}  // namespace

QImage RenderDisplay(const DisplaySimulator& display) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return QImage();
    }
    const TDisplayInfo& s = display.Settings();
    const DisplayScreen& screen = display.Screen();
    const int w = display.PanelWidth();
    const int h = display.PanelHeight();
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    const int band = h / 6;
    const QRect header(0, 0, w, band);
    const QRect footer(0, h - band, w, band);
    const QRect main(0, band, w, h - 2 * band);

    p.fillRect(header, ColourOf565(s.tp_back_rgb_565));
    p.fillRect(main, ColourOf565(s.font_Background_color_565));
    p.fillRect(footer, ColourOf565(s.bm_back_rgb_565));

    const QString headerText = s.tp_mode == 9 ? QStringLiteral("[header picture]")
                                              : TextOf(s.wel_mess1, s.Expand_Char_No).trimmed();
    DrawLines(p, header, {headerText}, ColourOf565(s.tp_font_rgb_565));
    DrawLines(p, footer, {TextOf(s.wel_mess2, s.Expand_Char_No).trimmed()},
              ColourOf565(s.bm_font_rgb_565));

    const QString mainText = TextOf(s.main_str, s.Expand_Char_No);
    QStringList mainLines;
    const int lineCount = s.line_mode == 2 ? 4 : 2;
    for (int i = 0; i < lineCount; ++i) {
        mainLines << mainText.mid(qsizetype{i} * 20, 20);
    }
    if (!screen.text.empty()) {
        mainLines << TextOf(screen.text, s.Expand_Char_No);
    }
    DrawLines(p, main, mainLines, ColourOf565(s.font_Foreground_color_565));

    const int pictureNumber = screen.qrShown ? screen.qrPicture : screen.pictureShown;
    if (pictureNumber > 0) {
        const QImage picture = PictureOf(display.StoredPicture(pictureNumber), w, h);
        if (!picture.isNull()) {
            p.drawImage(QRect(0, 0, w, h), picture);
        } else {
            p.fillRect(main, QColor(96, 96, 96));
            DrawLines(p, main, {QStringLiteral("picture %1 (not stored)").arg(pictureNumber)},
                      Qt::white);
        }
    }
    if (screen.qrShown) {
        const int side = std::min(kQrSide, main.height());
        const int x = screen.qrAlignment == 1   ? 8
                      : screen.qrAlignment == 3 ? w - side - 8
                                                : (w - side) / 2;
        p.drawImage(QRect(x, main.top() + (main.height() - side) / 2, side, side), QrImage(screen));
    }
    return image;
}

}  // namespace zoptra

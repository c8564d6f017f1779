#include "tests/imaging/TestPictures.h"

#include <QBuffer>
#include <QFile>

namespace zoptra::test {

QImage ColumnCoded(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            line[3 * x] = uchar(x & 0xFF);
            line[3 * x + 1] = uchar(x >> 8);
            line[3 * x + 2] = uchar(y & 0xFF);
        }
    }
    return image;
}

int SourceColumn(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return qRed(p) + 256 * qGreen(p);
}

QImage Filled(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

std::string Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

std::u16string TempFiles::Write(const QString& name, const std::string& bytes) {
    QFile file(dir_.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes.data(), qint64(bytes.size()));
    file.close();
    return Path(name);
}

std::u16string TempFiles::Path(const QString& name) const {
    return dir_.filePath(name).toStdU16String();
}

}  // namespace zoptra::test

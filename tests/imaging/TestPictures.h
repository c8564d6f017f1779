#pragma once
// Small pictures and files for the imaging tests.

#include <string>

#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace zoptra::test {

// Pixel (x, y) has red = x mod 256, green = x / 256, blue = y mod 256, so a pixel of a result
// tells which source column it came from.
QImage ColumnCoded(int width, int height);
int SourceColumn(const QImage& image, int x, int y);

QImage Filled(int width, int height, QColor colour);

// The bytes of image encoded by Qt's own writer in format ("PNG", "BMP", "JPG").
std::string Encoded(const QImage& image, const char* format);

// A temporary folder that writes files and gives their names as texts.
class TempFiles {
  public:
    std::u16string Write(const QString& name, const std::string& bytes);
    std::u16string Path(const QString& name) const;

  private:
    QTemporaryDir dir_;
};

}  // namespace zoptra::test

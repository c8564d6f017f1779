#pragma once
// Small pictures and files for the imaging tests, made without the window toolkit so that the
// tests run wherever the imaging layer builds.

#include <cstdint>
#include <string>

#include "imaging/Pixels.h"
#include "tests/core/TempDir.h"

namespace zoptra::test {

inline constexpr std::uint32_t kWhite = kOpaqueWhite;
inline constexpr std::uint32_t kBlack = kOpaqueBlack;
inline constexpr std::uint32_t kRed = Argb(255, 255, 0, 0);
inline constexpr std::uint32_t kGreen = Argb(255, 0, 255, 0);
inline constexpr std::uint32_t kBlue = Argb(255, 0, 0, 255);
inline constexpr std::uint32_t kYellow = Argb(255, 255, 255, 0);

constexpr std::uint32_t Rgb(unsigned red, unsigned green, unsigned blue) {
    return Argb(255, red, green, blue);
}

// Pixel (x, y) has red = x mod 256, green = x / 256, blue = y mod 256, so a pixel of a result
// tells which source column it came from.
Pixels ColumnCoded(int width, int height);
int SourceColumn(const Pixels& image, int x, int y);

Pixels Filled(int width, int height, std::uint32_t colour);
void FillRect(Pixels& image, int left, int top, int width, int height, std::uint32_t colour);

// Pseudo-random colours, the same every run.
Pixels Noise(int width, int height);

// The bytes of image encoded by another encoder than the tool's, in format ("PNG", "BMP", "JPG"):
// a PNG with alpha, a 24-bit BMP, a JPEG at quality 90.
std::string Encoded(const Pixels& image, const char* format);

// A temporary folder that writes files and gives their names as texts.
class TempFiles {
  public:
    std::u16string Write(const std::string& name, const std::string& bytes);
    std::u16string Path(const std::string& name) const;

  private:
    testing_support::TempDir dir_{"zoptra-imaging"};
};

}  // namespace zoptra::test

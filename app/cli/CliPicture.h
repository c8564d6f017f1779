#pragma once
// Pictures named on the command line. A picture is fitted to its slot with
// RenderConfirmedAtOnce (imaging/CropLayout.h), as the image dialog fits it.

#include <string>

#include <QImage>

#include "core/Result.h"

namespace zoptra::cli {

// Decodes a PNG, JPEG or BMP file (extension in any letter case).
Result<QImage> LoadPicture(const std::string& file);

}  // namespace zoptra::cli

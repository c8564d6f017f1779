#pragma once
// Pictures named on the command line. A picture is fitted to its slot with
// RenderConfirmedAtOnce (imaging/CropLayout.h), as the image dialog fits it.

#include <string>

#include "core/Result.h"
#include "imaging/Pixels.h"

namespace zoptra::cli {

// Decodes a PNG, JPEG or BMP file (extension in any letter case).
Result<Pixels> LoadPicture(const std::string& file);

}  // namespace zoptra::cli

#pragma once
// Pictures named on the command line, fitted to a picture slot as the image conversion dialog
// does when the operator confirms without moving its frame: the picture scaled to cover the
// slot, the centre part of the slot's size taken.

#include <string>

#include <QImage>
#include <QSize>

#include "core/Result.h"

namespace zoptra::cli {

// Decodes a PNG, JPEG or BMP file (extension in any letter case).
Result<QImage> LoadPicture(const std::string& file);

// The slot-sized bitmap (24 bits per pixel) the dialog would give for the picture.
QImage FitPictureToSlot(const QImage& picture, QSize slotSize);

}  // namespace zoptra::cli

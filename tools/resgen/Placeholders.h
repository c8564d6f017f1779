#pragma once
// The placeholder pictures IMG73 to IMG86: JPEG pictures of 130 x 80 (274 x 80 for the wide
// slot 75) that say which slot and which item they stand for.

#include <string>

#include "tools/resgen/FontFaces.h"
#include "tools/resgen/NamedResource.h"

namespace zoptra::resgen {

// Appends the 14 pictures to out; false with error when the label font or the encoder fails.
bool BuildPlaceholders(const FontFaces& faces, ResourceList& out, std::string& error);

}  // namespace zoptra::resgen

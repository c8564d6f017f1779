#pragma once
// The 150 font resources: every font item in the variant of each panel it has.

#include <string>
#include <vector>

#include "tools/resgen/GlyphRenderer.h"
#include "tools/resgen/NamedResource.h"

namespace zoptra::resgen {

// Appends the font resources to out. coverage gets one line per resource that lacks glyphs
// for characters its code page defines. False with error when a code page cannot be opened.
bool BuildFontResources(GlyphRenderer& renderer, ResourceList& out,
                        std::vector<std::string>& coverage, std::string& error);

}  // namespace zoptra::resgen

#pragma once
// The generator's output: resources.bin (all resources one after another, in name order) and
// ResourceIndex.inc (name, offset and size of each, for resources/BuiltinResources.cpp).

#include <filesystem>
#include <string>

#include "tools/resgen/NamedResource.h"

namespace zoptra::resgen {

// Sorts the resources by name, writes both files, each only when its content changed.
// False with error on a duplicate name or a write failure.
bool WriteOutputFiles(const std::filesystem::path& dir, ResourceList resources,
                      bool firmwareIsPlaceholder, std::string& error);

// Writes text to path unless the file already holds exactly that.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& text, std::string& error);

}  // namespace zoptra::resgen

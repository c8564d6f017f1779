#pragma once
// The resources built into the program: 150 fonts, the Big5-to-GBK table, the firmware image
// and the 14 placeholder pictures. They are generated at build time and embedded as one blob;
// lookups hand out views into it, nothing is copied.

#include <optional>
#include <span>
#include <string_view>

namespace zoptra {

struct BuiltinResource {
    std::string_view Name;   // upper case, e.g. "CP437_480X272"
    std::string_view Bytes;  // the resource's bytes, valid for the life of the program
};

// All resources, sorted by name.
std::span<const BuiltinResource> BuiltinResources();

// The resource of that name, compared without regard to letter case; nullptr when none.
const BuiltinResource* FindBuiltinResource(std::string_view name);

// Its bytes, or nothing when no resource has that name.
std::optional<std::string_view> BuiltinResourceBytes(std::string_view name);

// True when the firmware resource is the generated placeholder, not a real image given to the
// build.
bool FirmwareIsPlaceholder();

}  // namespace zoptra

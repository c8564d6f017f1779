#include "resources/BuiltinResources.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "resources/AsciiCase.h"

extern "C" const char zoptra_resource_blob[];

namespace zoptra {

namespace {

struct ResourceEntry {
    std::string_view name;
    std::size_t offset;
    std::size_t size;
};

// kResourceEntries (sorted by name, upper case) and kFirmwareIsPlaceholder, from the generator.
#include "ResourceIndex.inc"

std::array<BuiltinResource, std::size(kResourceEntries)> MakeResources() {
    std::array<BuiltinResource, std::size(kResourceEntries)> resources{};
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const ResourceEntry& e = kResourceEntries[i];
        resources[i] = {e.name, std::string_view(zoptra_resource_blob + e.offset, e.size)};
    }
    return resources;
}

}  // namespace

std::span<const BuiltinResource> BuiltinResources() {
    static const auto resources = MakeResources();
    return resources;
}

const BuiltinResource* FindBuiltinResource(std::string_view name) {
    const auto all = BuiltinResources();
    const auto it = std::lower_bound(all.begin(), all.end(), name,
                                     [](const BuiltinResource& r, std::string_view n) {
                                         return CompareIgnoringCase(r.Name, n) < 0;
                                     });
    if (it == all.end() || CompareIgnoringCase(it->Name, name) != 0) {
        return nullptr;
    }
    return &*it;
}

std::optional<std::string_view> BuiltinResourceBytes(std::string_view name) {
    const BuiltinResource* resource = FindBuiltinResource(name);
    if (resource == nullptr) {
        return std::nullopt;
    }
    return resource->Bytes;
}

bool FirmwareIsPlaceholder() {
    return kFirmwareIsPlaceholder;
}

}  // namespace zoptra

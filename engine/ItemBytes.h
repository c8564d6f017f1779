#pragma once
// The bytes of the item at a position of the download list: a built-in resource, the file the
// operator chose, or the picture of a slot converted for the model.

#include <cstddef>
#include <string>

namespace zoptra {

class EngineHost;

// Chosen files larger than this are not read (no display's flash holds more).
inline constexpr std::size_t kMaxItemFileBytes = std::size_t{32} * 1024 * 1024;

struct ItemRequest {
    int pos = 0;
    int modelRow = 0;
    bool fromResources = false;  // IsDownResource
};

// Empty when the item has no bytes: no such resource, no chosen file, a file that cannot be
// read (or is larger than kMaxItemFileBytes), a slot without a picture of the operator's, or
// with one of another size than the model's slot (refused with a red line in the log).
std::string ProduceItemBytes(const ItemRequest& request, EngineHost& host);

}  // namespace zoptra

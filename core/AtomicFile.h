#pragma once
// Replacing a file so that a failed write never destroys the old content: the bytes go to a
// temporary file in the same folder, are flushed to disk, then renamed over the target.

#include <filesystem>
#include <string_view>

#include "core/Result.h"

namespace zoptra {

// Creates or replaces path with exactly bytes. A failure names the file and the reason, and
// leaves any old file as it was.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zoptra

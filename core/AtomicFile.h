#pragma once
// The one way the project writes a file the operator named. A regular file is replaced so that a
// failed write never destroys the old content: the bytes go to a temporary file in the same
// folder, are flushed to disk, then renamed over it. A symbolic link stays; what it points to is
// replaced in the same way. A character device or a FIFO (/dev/stdout, /dev/null, a pipe) is
// written to directly and never renamed over. A folder, a socket or a block device is refused.

#include <filesystem>
#include <string_view>

#include "core/Result.h"

namespace zoptra {

// Creates or replaces path (or the file its links point to) with exactly bytes. A failure names
// the file and the reason, and leaves any old file as it was.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// For a file the program keeps up to date in a folder others may write to (the virtual
// display's picture): the name itself becomes a regular file with exactly bytes, replaced in
// the same way. A link planted at the name is replaced, never followed; a folder is refused.
Status ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zoptra

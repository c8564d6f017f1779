#pragma once
// POSIX: a file replaced inside a folder that is already open, so that nothing can swap the
// folder between its check and the write (the private folders, core/PrivateFolder.h) and the
// rename stays in the folder the bytes were written in (core/AtomicFile.cpp).

#include <filesystem>
#include <string>
#include <string_view>

#include "core/AtomicFile.h"
#include "core/Result.h"

namespace zoptra {

// name (one component) in the folder open as folderFd becomes a regular file with exactly
// bytes: a temporary file ".<name>.XXXXXX" created with its final rights, written, flushed and
// renamed over name. What is at name now is replaced, never followed; a folder is refused.
// Failures read "Cannot write <shown>: ...".
Status ReplaceFileAt(int folderFd, const std::filesystem::path& shown, const std::string& name,
                     std::string_view bytes, FileRights rights);

}  // namespace zoptra

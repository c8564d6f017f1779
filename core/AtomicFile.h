#pragma once
// The one way the project writes a file the operator named. A regular file is replaced so that a
// failed write never destroys the old content: the bytes go to a temporary file in the same
// folder, are flushed to disk, then renamed over it. A symbolic link stays; what it points to is
// replaced in the same way, but only a link that the system itself would follow for this user:
// in a folder that everybody may write to and that has the sticky bit (/tmp), a link is
// followed only when it belongs to the user or to the folder's owner, so another user cannot
// steer the write to a file of his choosing. A character device or a FIFO (/dev/stdout,
// /dev/null, a pipe) is written to directly and never renamed over. A folder, a socket or a
// block device is refused.
//
// The interface holds for every system; AtomicFile.cpp is the POSIX implementation.

#include <filesystem>
#include <string_view>

#include "core/Result.h"

namespace zoptra {

// Who may read a file that is written. The rights hold from the file's creation on, so that
// nobody can open it while the bytes go in.
enum class FileRights {
    Usual,    // a new file as the umask allows; a replaced file keeps its rights
    Private,  // rw for the owner alone (0600), whatever the replaced file had: keys, state
};

// Creates or replaces path (or the file its links point to) with exactly bytes. A failure names
// the file and the reason, and leaves any old file as it was.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                           FileRights rights = FileRights::Usual);

// For a file the program keeps up to date in a folder others may write to (the virtual
// display's picture), or a file that must never be anything but a regular file (the remembered
// speeds): the name itself becomes a regular file with exactly bytes, replaced in the same way.
// A link, a FIFO or a device at the name is replaced, never followed or written to; a folder is
// refused.
Status ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                             FileRights rights = FileRights::Usual);

}  // namespace zoptra

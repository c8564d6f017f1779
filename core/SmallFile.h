#pragma once
// Reading a small file of the user's (key file, state file) whole, without ever blocking: a
// FIFO or a device in its place would otherwise hold the open until someone writes to it.

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/Result.h"

namespace zoptra {

struct SmallFile {
    std::string bytes;
    bool readableByOthers = false;  // group or others may read it
};

// The file's bytes, or what is wrong, as a phrase to follow the file's name ("cannot be opened
// (No such file or directory)", "is not a regular file", "is larger than 64 KiB").
Result<SmallFile> ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace zoptra

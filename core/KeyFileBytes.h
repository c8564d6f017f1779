#pragma once
// The key file's bytes as each system reads them, and what the system tells of who else may
// read or change the file (core/KeyFileBytesPosix.cpp: owner and mode bits;
// core/KeyFileBytesWindows.cpp: owner and access list). For core/KeyFile.cpp only.

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/Result.h"
#include "core/Secret.h"

namespace zoptra {

inline constexpr std::size_t kMaxKeyFileSize = std::size_t{64} * 1024;

struct KeyFileBytes {
    std::string bytes;
    // What to tell although the keys are used (others may read them); empty when nothing.
    std::string warning;
    ~KeyFileBytes() { WipeText(bytes); }
};

// The file read without blocking; refused when it is not a regular file, is larger than
// kMaxKeyFileSize, or its keys could have been put there by another user (it belongs to
// another user, or others may change it). A failure is the reason alone, in words that follow
// the file's name.
Result<KeyFileBytes> ReadKeyFileBytes(const std::filesystem::path& path);

}  // namespace zoptra

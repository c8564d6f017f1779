#pragma once
// Files to byte strings, read in blocks.

#include <cstdint>
#include <string>

#include "core/Result.h"

namespace zoptra {

// Files the operator chooses for a download fit the display's flash many times over.
inline constexpr std::int64_t kMaxReadFileBytes = std::int64_t{64} << 20;

// The whole content of the file, zero bytes included. A file that cannot be opened or read,
// or that is larger than kMaxReadFileBytes, gives an empty string; nothing is raised.
std::string ReadFileToString(const std::u16string& fileName);

// The whole content of the file, or "FILE: " and the reason it could not be read (missing,
// unreadable, not a regular file, more than maxBytes): ReadInputFile of core, an empty file
// giving no bytes.
Result<std::string> ReadFileLimited(const std::u16string& fileName, std::int64_t maxBytes);

}  // namespace zoptra

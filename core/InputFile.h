#pragma once
// Files the operator names as input (a settings file, an item to download): read whole, without
// blocking, and refused with the reason when they are not what a command can send or load.

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/Result.h"

namespace zoptra {

// Whether a file without bytes is refused ("is empty") or gives no bytes.
enum class EmptyFile { Refused, Allowed };

// The bytes of a regular file of at most maxBytes bytes. The file is opened without blocking, so
// a FIFO or a device in its place is refused at once. A failure is the reason alone, in words
// that follow the file's name: "no such file", "is a directory", "is not a regular file", "is
// empty", "is larger than 32 MiB", "cannot be read (Permission denied)".
// A size limit as a refusal names it: "32 MiB", "64 KiB", "100 bytes".
std::string InputSizeText(std::size_t bytes);

Result<std::string> ReadInputFile(const std::filesystem::path& path, std::size_t maxBytes,
                                  EmptyFile empty = EmptyFile::Refused);

}  // namespace zoptra

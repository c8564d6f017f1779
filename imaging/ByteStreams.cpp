// Files to byte strings.

#include "imaging/ByteStreams.h"

#include <algorithm>
#include <filesystem>

#include "core/InputFile.h"
#include "core/PathText.h"
#include "core/Utf.h"

namespace zoptra {
Result<std::string> ReadFileLimited(const std::u16string& fileName, std::int64_t maxBytes) {
    Result<std::string> read = ReadInputFile(
        PathFromText(fileName), static_cast<std::size_t>(std::max<std::int64_t>(maxBytes, 0)),
        EmptyFile::Allowed);
    if (!read) {
        return Result<std::string>::Fail(fileName + u": " + read.error());
    }
    return read;
}

std::string ReadFileToString(const std::u16string& fileName) {
    Result<std::string> read = ReadFileLimited(fileName, kMaxReadFileBytes);
    return read ? std::move(read).value() : std::string();
}

}  // namespace zoptra

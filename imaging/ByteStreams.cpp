// Files and memory streams to byte strings.

#include "imaging/ByteStreams.h"

#include <QIODevice>

#include <algorithm>
#include <filesystem>

#include "core/InputFile.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

constexpr qint64 kBlockBytes = qint64{64} * 1024;

}  // namespace

Result<std::string> ReadFileLimited(const std::u16string& fileName, std::int64_t maxBytes) {
    Result<std::string> read = ReadInputFile(
        std::filesystem::path(Utf16ToUtf8(fileName)),
        static_cast<std::size_t>(std::max<std::int64_t>(maxBytes, 0)), EmptyFile::Allowed);
    if (!read) {
        return Result<std::string>::Fail(fileName + u": " + read.error());
    }
    return read;
}

std::string ReadFileToString(const std::u16string& fileName) {
    Result<std::string> read = ReadFileLimited(fileName, kMaxReadFileBytes);
    return read ? std::move(read).value() : std::string();
}

std::string StreamToString(QIODevice* stream) {
    if (stream == nullptr || !stream->isReadable() || stream->isSequential()) {
        return {};
    }
    const qint64 size = stream->size();
    std::string out(std::size_t(std::max<qint64>(size, 0)), '\0');
    bool ok = stream->seek(0);
    qint64 done = 0;
    while (ok && done < size) {
        const qint64 got = stream->read(out.data() + done, std::min(kBlockBytes, size - done));
        ok = got > 0;
        done += std::max<qint64>(got, 0);
    }
    stream->seek(size);
    return ok ? out : std::string();
}

}  // namespace zoptra

// Files and memory streams to byte strings.

#include "imaging/ByteStreams.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QString>

namespace zoptra {
namespace {

constexpr qint64 kBlockBytes = 64 * 1024;

std::u16string Named(const std::u16string& what, const std::u16string& fileName) {
    return what + u": " + fileName;
}

}  // namespace

Result<std::string> ReadFileLimited(const std::u16string& fileName, std::int64_t maxBytes) {
    const QString name = QString::fromStdU16String(fileName);
    const QFileInfo info(name);
    if (!info.exists()) {
        return Result<std::string>::Fail(Named(u"File not found", fileName));
    }
    if (!info.isFile()) {
        return Result<std::string>::Fail(Named(u"Not a regular file", fileName));
    }
    if (info.size() > maxBytes) {
        return Result<std::string>::Fail(Named(u"File too large", fileName));
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return Result<std::string>::Fail(Named(u"Cannot open file", fileName) + u" (" +
                                         file.errorString().toStdU16String() + u")");
    }
    std::string out;
    out.reserve(std::size_t(info.size()));
    char block[kBlockBytes];
    for (;;) {
        const qint64 got = file.read(block, kBlockBytes);
        if (got < 0) {
            return Result<std::string>::Fail(Named(u"Cannot read file", fileName));
        }
        if (got == 0) {
            break;
        }
        // The file may grow while it is read; the limit holds for what is read.
        if (std::int64_t(out.size()) + got > maxBytes) {
            return Result<std::string>::Fail(Named(u"File too large", fileName));
        }
        out.append(block, std::size_t(got));
    }
    return Result<std::string>::Ok(std::move(out));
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

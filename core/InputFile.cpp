#include "core/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "core/Descriptor.h"
#include "core/SystemError.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

Result<std::string> Refused(const std::string& reason) {
    return Result<std::string>::Fail(Utf8ToUtf16(reason));
}

Result<std::string> RefusedBy(const char* what, int error) {
    return Refused(std::string(what) + " (" + SystemErrorText(error) + ")");
}

}  // namespace

Result<std::string> ReadInputFile(const std::filesystem::path& path, std::size_t maxBytes,
                                  EmptyFile empty) {
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Refused("no such file");
        return RefusedBy("cannot be opened", errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return RefusedBy("cannot be examined", errno);
    if (S_ISDIR(st.st_mode))
        return Refused("is a directory");
    if (!S_ISREG(st.st_mode))
        return Refused("is not a regular file");
    if (st.st_size == 0 && empty == EmptyFile::Refused)
        return Refused("is empty");
    const std::string tooLarge = "is larger than " + InputSizeText(maxBytes);
    if (static_cast<std::size_t>(st.st_size) > maxBytes)
        return Refused(tooLarge);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::array<char, std::size_t{64} * 1024> block;
    for (;;) {
        const ssize_t n = ::read(fd.get(), block.data(), block.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return RefusedBy("cannot be read", errno);
        if (n == 0)
            break;
        // The file may grow while it is read; the limit holds for what is read.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            return Refused(tooLarge);
        bytes.append(block.data(), static_cast<std::size_t>(n));
    }
    if (bytes.empty() && empty == EmptyFile::Refused)
        return Refused("is empty");
    return Result<std::string>::Ok(std::move(bytes));
}

}  // namespace zoptra

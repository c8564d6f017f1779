#include "core/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include "core/Utf.h"

namespace zoptra {

Result<SmallFile> ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return Result<SmallFile>::Fail(
            Utf8ToUtf16(std::string("cannot be opened (") + std::strerror(errno) + ")"));
    }
    struct stat st {};
    SmallFile file;
    std::optional<std::string> problem;
    if (::fstat(fd, &st) != 0) {
        problem = std::string("cannot be examined (") + std::strerror(errno) + ")";
    } else if (!S_ISREG(st.st_mode)) {
        problem = "is not a regular file";
    } else {
        file.readableByOthers = (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
        std::array<char, 4096> buffer;
        while (!problem) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                problem = std::string("cannot be read (") + std::strerror(errno) + ")";
            if (n <= 0)
                break;
            file.bytes.append(buffer.data(), static_cast<std::size_t>(n));
            if (file.bytes.size() > maxBytes)
                problem = "is larger than " + std::to_string(maxBytes / 1024) + " KiB";
        }
    }
    ::close(fd);
    if (problem)
        return Result<SmallFile>::Fail(Utf8ToUtf16(*problem));
    return Result<SmallFile>::Ok(std::move(file));
}

}  // namespace zoptra

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>

#include "core/Accounts.h"
#include "core/KeyFileBytes.h"
#include "core/SystemError.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

// Keys that another user could have put there are not the display's: a file of another user
// (root's aside, which an administrator may provide) or one that others may change is refused.
std::optional<std::string> UntrustedBecause(const struct stat& st) {
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return "belongs to " + UserName(st.st_uid) + ", not to this user";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return std::string("can be changed by other users; restrict it with chmod 600");
    return std::nullopt;
}

}  // namespace

Result<KeyFileBytes> ReadKeyFileBytes(const std::filesystem::path& path) {
    // Without blocking: a FIFO or a device in the key file's place would otherwise hold the
    // open until someone writes to it. What is not a regular file is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return Result<KeyFileBytes>::Fail(
            Utf8ToUtf16(std::string("cannot be opened (") + SystemErrorText(errno) + ")"));
    }
    struct stat st {};
    KeyFileBytes file;
    std::optional<std::string> problem;
    if (::fstat(fd, &st) != 0) {
        problem = std::string("cannot be examined (") + SystemErrorText(errno) + ")";
    } else if (!S_ISREG(st.st_mode)) {
        problem = "is not a regular file";
    } else if (auto untrusted = UntrustedBecause(st)) {
        problem = std::move(untrusted);
    } else {
        if ((st.st_mode & (S_IRGRP | S_IROTH)) != 0)
            file.warning = "is readable by other users; restrict it with chmod 600";
        // Room for the whole file at once: a string that grew would leave copies of the keys
        // in memory it gave back.
        file.bytes.reserve(kMaxKeyFileSize + 1);
        std::array<char, 4096> buffer;
        while (!problem) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                problem = std::string("cannot be read (") + SystemErrorText(errno) + ")";
            if (n <= 0)
                break;
            if (file.bytes.size() + static_cast<std::size_t>(n) > kMaxKeyFileSize + 1) {
                problem = "is larger than 64 KiB";
                break;
            }
            file.bytes.append(buffer.data(), static_cast<std::size_t>(n));
            if (file.bytes.size() > kMaxKeyFileSize)
                problem = "is larger than 64 KiB";
        }
        WipeBytes(buffer.data(), buffer.size());
    }
    ::close(fd);
    if (problem)
        return Result<KeyFileBytes>::Fail(Utf8ToUtf16(*problem));
    return Result<KeyFileBytes>::Ok(std::move(file));
}

}  // namespace zoptra

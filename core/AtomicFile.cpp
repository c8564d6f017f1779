#include "core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "core/SystemError.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

// As many links in a row as the kernel itself follows before it gives ELOOP.
constexpr int kMaxLinkHops = 40;

Status Failed(const std::filesystem::path& path, std::string_view what, int error) {
    return Status::Fail(u"Cannot write " + Utf8ToUtf16(path.string()) + u": " + Utf8ToUtf16(what) +
                        u" (" + Utf8ToUtf16(SystemErrorText(error)) + u")");
}

Status Refused(const std::filesystem::path& path, std::string_view what) {
    return Status::Fail(u"Cannot write " + Utf8ToUtf16(path.string()) + u": " + Utf8ToUtf16(what));
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Where the bytes go: the path itself, or what its links point to, so that a link stays a link.
struct Target {
    std::filesystem::path path;
    bool exists = false;
    struct stat st {};
};

Target Resolve(const std::filesystem::path& path, int& error) {
    Target target{path};
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        if (::lstat(target.path.c_str(), &target.st) != 0) {
            error = errno == ENOENT ? 0 : errno;
            return target;
        }
        if (!S_ISLNK(target.st.st_mode)) {
            target.exists = true;
            error = 0;
            return target;
        }
        std::error_code ec;
        const std::filesystem::path to = std::filesystem::read_symlink(target.path, ec);
        if (ec) {
            error = ec.value();
            return target;
        }
        target.path = to.is_absolute() ? to : target.path.parent_path() / to;
    }
    error = ELOOP;
    return target;
}

Status ReplaceRegularFile(const std::filesystem::path& shown, const Target& target,
                          std::string_view bytes) {
    const std::filesystem::path& path = target.path;
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return Failed(shown, "cannot create a temporary file beside it", errno);
    // mkostemp creates the file 0600; keep the rights of the file replaced, else rw-r--r--.
    ::fchmod(fd, target.exists ? (target.st.st_mode & 07777) : 0644);
    const bool written = WriteAll(fd, bytes);
    int error = written ? 0 : errno;
    if (written && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return Failed(shown, "writing failed", error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        return Failed(shown, "cannot replace it", error);
    }
    return Status::Ok();
}

// A terminal, /dev/null or a pipe takes the bytes as they come; there is nothing to replace, and
// renaming over it would swap the device or the pipe for a file.
Status WriteDirectly(const std::filesystem::path& shown, const Target& target,
                     std::string_view bytes) {
    const int fd = ::open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Failed(shown, "cannot open it", errno);
    const bool written = WriteAll(fd, bytes);
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return Failed(shown, "writing failed", error);
    return Status::Ok();
}

}  // namespace

Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    // What the path leads to is asked of the kernel first: a link to a descriptor
    // (/dev/stdout, /proc/self/fd/1) names no file ("pipe:[1234]") and only the kernel follows it.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))
            return WriteDirectly(path, Target{path, true, st}, bytes);
        if (S_ISDIR(st.st_mode))
            return Refused(path, "is a folder");
        if (S_ISSOCK(st.st_mode))
            return Refused(path, "is a socket");
        return Refused(path, "is a block device");
    }
    int error = 0;
    const Target target = Resolve(path, error);
    if (error != 0)
        return Failed(path, "cannot follow it", error);
    if (target.exists && !S_ISREG(target.st.st_mode))
        return Refused(path, "changed while it was written");
    return ReplaceRegularFile(path, target, bytes);
}

Status ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    Target target{path};
    // lstat, not stat: a link at the name is what gets replaced, not what it points to.
    if (::lstat(path.c_str(), &target.st) == 0) {
        if (S_ISDIR(target.st.st_mode))
            return Refused(path, "is a folder");
        target.exists = S_ISREG(target.st.st_mode);
    }
    return ReplaceRegularFile(path, target, bytes);
}

}  // namespace zoptra

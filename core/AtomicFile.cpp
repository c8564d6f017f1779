#include "core/AtomicFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "core/Descriptor.h"
#include "core/FileAt.h"
#include "core/SystemError.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

// As many links in a row as the kernel itself follows before it gives ELOOP.
constexpr int kMaxLinkHops = 40;
constexpr mode_t kPrivateRights = 0600;

Status Failed(const std::filesystem::path& path, std::string_view what, int error) {
    return Status::Fail(u"Cannot write " + Utf8ToUtf16(path.string()) + u": " + Utf8ToUtf16(what) +
                        u" (" + Utf8ToUtf16(SystemErrorText(error)) + u")");
}

Status Refused(const std::filesystem::path& path, std::string_view what) {
    return Status::Fail(u"Cannot write " + Utf8ToUtf16(path.string()) + u": " + Utf8ToUtf16(what));
}

Status UntrustedLink(const std::filesystem::path& path, const std::filesystem::path& link) {
    return Refused(path, (link == path ? std::string("it") : link.string()) +
                             " is a link that another user made in a folder open to all; it is "
                             "not followed");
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

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The kernel's rule for links (fs.protected_symlinks), kept here because the links are followed
// in user space, where the kernel's rule never applies: in a folder that everybody may write to
// and that has the sticky bit, a link counts only when it belongs to the user or to the
// folder's owner.
bool MayFollow(int folderFd, const struct stat& linkStat) {
    struct stat folder {};
    if (::fstat(folderFd, &folder) != 0)
        return false;
    const bool sharedBySticky = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !sharedBySticky || linkStat.st_uid == ::geteuid() || linkStat.st_uid == folder.st_uid;
}

// A folder opened one name at a time, each link on the way followed only under the rule above:
// a link another user planted in /tmp in place of a folder must not choose where a file of this
// user goes. `refused` names such a link; `hops` counts the links followed, as the kernel does.
struct OpenedFolder {
    Descriptor fd;
    std::filesystem::path refused;
    int error = 0;
};

OpenedFolder OpenFolder(const std::filesystem::path& folder, int& hops) {
    OpenedFolder opened;
    const auto start = [](bool absolute) {
        return Descriptor(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    };
    opened.fd = start(folder.is_absolute());
    std::filesystem::path walked = folder.is_absolute() ? "/" : "";
    const std::filesystem::path relative = folder.relative_path();
    std::vector<std::filesystem::path> names(relative.begin(), relative.end());
    std::reverse(names.begin(), names.end());  // taken from the back
    while (opened.fd.valid() && !names.empty()) {
        const std::filesystem::path name = names.back();
        names.pop_back();
        if (name.empty() || name == ".")
            continue;
        struct stat st {};
        if (::fstatat(opened.fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode)) {
            if (!MayFollow(opened.fd.get(), st)) {
                opened.refused = walked / name;
                return opened;
            }
            std::array<char, 4096> to{};
            const ssize_t n = ::readlinkat(opened.fd.get(), name.c_str(), to.data(), to.size());
            if (n < 0 || static_cast<std::size_t>(n) >= to.size() || ++hops > kMaxLinkHops) {
                opened.error = n < 0 ? errno : ELOOP;
                return opened;
            }
            const std::filesystem::path link(std::string(to.data(), static_cast<std::size_t>(n)));
            const std::filesystem::path linkNames = link.relative_path();
            for (auto it = linkNames.end(); it != linkNames.begin();)
                names.push_back(*--it);
            if (link.is_absolute()) {
                opened.fd = start(true);
                walked = "/";
            }
            continue;
        }
        opened.fd = Descriptor(
            ::openat(opened.fd.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        walked /= name;
    }
    if (!opened.fd.valid() && opened.error == 0)
        opened.error = errno;
    return opened;
}

// Where the bytes go: the path itself, or what its links point to, so that a link stays a link.
struct Target {
    std::filesystem::path path;
    bool exists = false;
    struct stat st {};
    std::filesystem::path untrustedLink;  // a link another user planted in a shared folder
};

Target Resolve(const std::filesystem::path& path, int& error) {
    Target target;
    target.path = path;
    int hops = 0;
    while (hops <= kMaxLinkHops) {
        const OpenedFolder folder = OpenFolder(FolderOf(target.path), hops);
        const std::string name = target.path.filename().string();
        if (!folder.refused.empty()) {
            target.untrustedLink = folder.refused;
            error = 0;
            return target;
        }
        if (!folder.fd.valid() || name.empty()) {
            error = folder.fd.valid() ? 0 : folder.error;
            return target;
        }
        if (::fstatat(folder.fd.get(), name.c_str(), &target.st, AT_SYMLINK_NOFOLLOW) != 0) {
            error = errno == ENOENT ? 0 : errno;
            return target;
        }
        if (!S_ISLNK(target.st.st_mode)) {
            target.exists = true;
            error = 0;
            return target;
        }
        if (!MayFollow(folder.fd.get(), target.st)) {
            target.untrustedLink = target.path;
            error = 0;
            return target;
        }
        std::array<char, 4096> to{};
        const ssize_t n = ::readlinkat(folder.fd.get(), name.c_str(), to.data(), to.size());
        if (n < 0 || static_cast<std::size_t>(n) >= to.size()) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return target;
        }
        const std::filesystem::path link(std::string(to.data(), static_cast<std::size_t>(n)));
        target.path = link.is_absolute() ? link : FolderOf(target.path) / link;
        ++hops;
    }
    error = ELOOP;
    return target;
}

// A name no other file has, created with the rights the file is to have, so that nobody can
// open it in the time between its creation and a change of its rights.
int CreateTemporary(int folderFd, const std::string& name, mode_t rights, std::string& temp) {
    constexpr std::string_view kChars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::array<unsigned char, 6> random{};
        if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size()))
            continue;
        temp = "." + name + ".";
        for (const unsigned char b : random)
            temp += kChars[b % kChars.size()];
        const int fd = ::openat(folderFd, temp.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, rights);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// A terminal, /dev/null or a pipe takes the bytes as they come; there is nothing to replace, and
// renaming over it would swap the device or the pipe for a file.
Status WriteDirectly(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Failed(path, "cannot open it", errno);
    const bool written = WriteAll(fd, bytes);
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return Failed(path, "writing failed", error);
    return Status::Ok();
}

Status ReplaceInFolderOf(const std::filesystem::path& shown, const std::filesystem::path& path,
                         std::string_view bytes, FileRights rights) {
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..")
        return Refused(shown, "is a folder");
    int hops = 0;
    const OpenedFolder folder = OpenFolder(FolderOf(path), hops);
    if (!folder.refused.empty())
        return UntrustedLink(shown, folder.refused);
    if (!folder.fd.valid())
        return Failed(shown, "cannot open its folder", folder.error);
    return ReplaceFileAt(folder.fd.get(), shown, name, bytes, rights);
}

}  // namespace

Status ReplaceFileAt(int folderFd, const std::filesystem::path& shown, const std::string& name,
                     std::string_view bytes, FileRights rights) {
    struct stat old {};
    const bool replacing = ::fstatat(folderFd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        return Refused(shown, "is a folder");
    const bool keepRights = rights == FileRights::Usual && replacing && S_ISREG(old.st_mode);
    const mode_t createRights = rights == FileRights::Private ? kPrivateRights
                                : keepRights                  ? (old.st_mode & 0777)
                                                              : 0666;  // less the umask
    std::string temp;
    const int fd = CreateTemporary(folderFd, name, createRights, temp);
    if (fd < 0)
        return Failed(shown, "cannot create a temporary file beside it", errno);
    // The umask may have taken bits that the replaced file had, or the owner's own.
    if (keepRights || rights == FileRights::Private)
        (void)::fchmod(fd, keepRights ? (old.st_mode & 07777) : kPrivateRights);
    const bool written = WriteAll(fd, bytes);
    int error = written ? 0 : errno;
    if (written && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlinkat(folderFd, temp.c_str(), 0);
        return Failed(shown, "writing failed", error);
    }
    if (::renameat(folderFd, temp.c_str(), folderFd, name.c_str()) != 0) {
        error = errno;
        ::unlinkat(folderFd, temp.c_str(), 0);
        return Failed(shown, "cannot replace it", error);
    }
    return Status::Ok();
}

Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                           FileRights rights) {
    int error = 0;
    const Target target = Resolve(path, error);
    if (!target.untrustedLink.empty())
        return UntrustedLink(path, target.untrustedLink);
    // What the path leads to is asked of the kernel as well: a link to a descriptor
    // (/dev/stdout, /proc/self/fd/1) names no file ("pipe:[1234]") and only the kernel follows it.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))
            return WriteDirectly(path, bytes);
        if (S_ISDIR(st.st_mode))
            return Refused(path, "is a folder");
        if (S_ISSOCK(st.st_mode))
            return Refused(path, "is a socket");
        return Refused(path, "is a block device");
    }
    if (error != 0)
        return Failed(path, "cannot follow it", error);
    if (target.exists && !S_ISREG(target.st.st_mode))
        return Refused(path, "changed while it was written");
    return ReplaceInFolderOf(path, target.path, bytes, rights);
}

Status ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                             FileRights rights) {
    return ReplaceInFolderOf(path, path, bytes, rights);
}

}  // namespace zoptra

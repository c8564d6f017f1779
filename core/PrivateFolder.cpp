#include "core/PrivateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "core/Accounts.h"
#include "core/FileAt.h"
#include "core/SystemError.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

constexpr mode_t kFolderRights = 0700;

Result<PrivateFolder> NotPrivate(const std::filesystem::path& path, const std::string& why) {
    return Result<PrivateFolder>::Fail(
        Utf8ToUtf16(path.string()) + u" is not a private folder of this user: " + Utf8ToUtf16(why));
}

}  // namespace

Result<PrivateFolder> PrivateFolder::Open(const std::filesystem::path& path) {
    std::string name = path.string();
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();  // "folder/" names the folder itself, O_NOFOLLOW must see its name
    return OpenAt(AT_FDCWD, name, path);
}

Result<PrivateFolder> PrivateFolder::Open(const std::string& name) const {
    return OpenAt(fd_.get(), name, path_ / name);
}

Result<PrivateFolder> PrivateFolder::OpenAt(int parentFd, const std::string& name,
                                            std::filesystem::path shown) {
    // Created with its final rights: a folder made 0755 and closed later could be entered, and
    // a file opened in it, in between.
    if (::mkdirat(parentFd, name.c_str(), kFolderRights) != 0 && errno != EEXIST)
        return NotPrivate(shown, "it cannot be created (" + SystemErrorText(errno) + ")");
    const int fd =
        ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            return NotPrivate(shown, "it is a link or not a folder");
        return NotPrivate(shown, "it cannot be opened (" + SystemErrorText(errno) + ")");
    }
    PrivateFolder folder(fd, std::move(shown));
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return NotPrivate(folder.path_, "it cannot be examined (" + SystemErrorText(errno) + ")");
    if (st.st_uid != ::geteuid())
        return NotPrivate(folder.path_, "it belongs to " + UserName(st.st_uid));
    // Whatever others planted in a folder they may write to cannot be trusted afterwards.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return NotPrivate(folder.path_, "other users may write to it");
    if ((st.st_mode & 077) != 0)
        (void)::fchmod(fd, kFolderRights);
    return Result<PrivateFolder>::Ok(std::move(folder));
}

Status PrivateFolder::WriteFile(const std::string& name, std::string_view bytes) const {
    return ReplaceFileAt(fd_.get(), path_ / name, name, bytes, FileRights::Private);
}

}  // namespace zoptra

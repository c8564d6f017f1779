#pragma once
// A folder that only this user may write to, for what must not be planted or read by another
// user: the virtual displays' port links and their key files (under /tmp when the system gives
// no runtime folder). It is created 0700 when missing; one that is a link, not a folder, belongs
// to another user or lets others write in it is refused before anything is written into it.
// Files go in through the folder's descriptor, so nothing can swap the folder after its check.
// POSIX only.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/Descriptor.h"
#include "core/Result.h"

namespace zoptra {

class PrivateFolder {
  public:
    // path's parent must exist. A failure names the folder and what is wrong with it.
    static Result<PrivateFolder> Open(const std::filesystem::path& path);

    // A folder inside this one, with the same checks.
    Result<PrivateFolder> Open(const std::string& name) const;

    // Creates or replaces the file name (one component) with bytes, rw for the owner alone
    // from its creation on; a link at the name is replaced, never followed.
    Status WriteFile(const std::string& name, std::string_view bytes) const;

    const std::filesystem::path& path() const { return path_; }
    int descriptor() const { return fd_.get(); }

  private:
    PrivateFolder(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    static Result<PrivateFolder> OpenAt(int parentFd, const std::string& name,
                                        std::filesystem::path shown);

    Descriptor fd_;
    std::filesystem::path path_;
};

}  // namespace zoptra

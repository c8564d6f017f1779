#pragma once
// The link by which a running virtual display makes its pty known to the tool's port list:
// <VirtualPortDirectory()>/<MODEL>-<pid> pointing at /dev/pts/N, with the lock file that proves
// the display alive (comm/VirtualPorts.h); both removed at exit.

#include <filesystem>
#include <string>

#include "comm/VirtualPorts.h"

namespace zoptra {

class PortLink {
  public:
    PortLink() = default;
    ~PortLink();
    PortLink(const PortLink&) = delete;
    PortLink& operator=(const PortLink&) = delete;

    // Creates the link (a second display of the same model in one process gets "-2", ...).
    // Links of displays that are gone are removed first. False with a text on failure.
    bool Create(const std::string& modelName, const std::string& target, std::string* error);
    void Remove();
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
    VirtualPortClaim claim_;
};

}  // namespace zoptra

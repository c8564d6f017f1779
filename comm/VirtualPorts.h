#pragma once
// The ports of running virtual displays. A display registers its pty as a link
// <VirtualPortDirectory()>/<MODEL>-<pid> -> /dev/pts/N, and beside it a lock file
// <link>.lock that it holds locked (flock) for as long as it lives, naming its model and its pty.
// A link counts only while that lock is held and names the pty the link leads to: a display
// that was killed leaves a link whose pty number the system may give to somebody's terminal.

#include <optional>
#include <string>

namespace zoptra {

// $XDG_RUNTIME_DIR/zoptra/ports, or $TMPDIR/zoptra-<uid>/ports (/tmp without TMPDIR) when
// XDG_RUNTIME_DIR is unset or empty. Both folders are private to the user (core/PrivateFolder.h).
std::string VirtualPortDirectory();

// True when path names an entry of that folder (whether or not it exists).
bool IsVirtualPortPath(const std::string& path);

std::string VirtualPortLockPath(const std::string& linkPath);

struct VirtualPortOwner {
    std::string model;     // e.g. TQ410-MK
    std::string terminal;  // the pty, e.g. /dev/pts/7
    int pid = 0;           // the display's process (it keeps the pty open itself)
};

// The display behind a link, or nullopt when no display holds it any more or the link leads
// to another terminal than the one it registered.
std::optional<VirtualPortOwner> LiveVirtualPort(const std::string& linkPath);

// Removes a dead link and its lock file; a live one stays.
void RemoveDeadVirtualPort(const std::string& linkPath);

// The display's side: creates and locks the lock file of a link that is about to be made, and
// keeps it locked until destroyed (then removes it). The lock goes with the process, so a
// display killed by SIGKILL releases it too.
class VirtualPortClaim {
  public:
    VirtualPortClaim() = default;
    ~VirtualPortClaim();
    VirtualPortClaim(const VirtualPortClaim&) = delete;
    VirtualPortClaim& operator=(const VirtualPortClaim&) = delete;

    // False with a text when the lock file cannot be made or locked. The pid recorded is
    // this process's.
    bool Claim(const std::string& linkPath, const VirtualPortOwner& owner, std::string* error);
    void Release();

  private:
    int fd_ = -1;
    std::string lockPath_;
};

}  // namespace zoptra

#pragma once
// Where the port code looks for /sys and /dev. On a running system that is "/"; tests (and the
// fake adapter trees of docs/serial-ports.md) put a folder of the same layout in its place, so
// that /sys/class/tty/ttyUSB0 is read as <root>/sys/class/tty/ttyUSB0.

#include <string>
#include <string_view>

namespace zoptra {

// The folder that stands for "/": in a build with the tests, $ZOPTRA_SYSTEM_ROOT when set and
// not empty, else empty (the real system), unless a ScopedSystemRoot is in force. A build
// without the tests (the package) never reads the variable.
const std::string& SystemRoot();

// absolutePath inside the system root ("/sys/class/tty" -> "<root>/sys/class/tty"); unchanged
// when there is no root or the path is relative.
std::string Rooted(std::string_view absolutePath);

// absolutePath as the system sees it: the root taken off again; unchanged when it is not
// inside the root.
std::string Unrooted(std::string_view rootedPath);

// Puts another root in force for the lifetime of the guard (tests); guards nest.
class ScopedSystemRoot {
  public:
    explicit ScopedSystemRoot(std::string root);
    ~ScopedSystemRoot();
    ScopedSystemRoot(const ScopedSystemRoot&) = delete;
    ScopedSystemRoot& operator=(const ScopedSystemRoot&) = delete;

  private:
    std::string previous_;
};

}  // namespace zoptra

#pragma once
// How CommOpen gets a port object. The default opener is the system's (termios on Linux, the
// Win32 communications interface on Windows); tests install a scripted fake for the lifetime of
// a ScopedPortOpener.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "comm/SerialPort.h"

namespace zoptra {

// Why an open failed, beyond the open-result code (which is 2 or 3 for all of these).
enum class PortOpenFailure {
    None,
    NotFound,            // no such device
    Busy,                // held by another handle or program (lock or TIOCEXCL)
    PermissionDenied,    // the user may not open the device (not in the dialout group)
    NotATerminal,        // the path is not a serial device
    SetupFailed,         // the terminal settings could not be read (open-result code 3)
    VirtualDisplayGone,  // a virtual display's link whose display no longer runs
    Other,               // any other error of open()
};

struct PortOpenOutcome {
    std::unique_ptr<SerialPort> port;  // set exactly when failure is None
    PortOpenFailure failure = PortOpenFailure::None;
    int systemError = 0;  // errno of the failing call, 0 when not known
};

using PortOpener = std::function<PortOpenOutcome(const std::string& path, std::int32_t baudRate)>;

// The termios opener (Linux): O_RDWR|O_NOCTTY|O_NONBLOCK|O_CLOEXEC, flock(LOCK_EX|LOCK_NB) and
// TIOCEXCL, raw 8N1 with CLOCAL|CREAD and no flow control, low-latency mode where the driver
// allows it.
PortOpenOutcome OpenTermiosPort(const std::string& path, std::int32_t baudRate);

// The Win32 opener (Windows): CreateFileW on \\.\COMn without sharing and overlapped,
// 4096-byte driver queues, 8N1 without flow control, reads that return at once.
PortOpenOutcome OpenWin32Port(const std::string& path, std::int32_t baudRate);

// Installs an opener for the lifetime of the guard (tests only); guards nest.
class ScopedPortOpener {
  public:
    explicit ScopedPortOpener(PortOpener opener);
    ~ScopedPortOpener();
    ScopedPortOpener(const ScopedPortOpener&) = delete;
    ScopedPortOpener& operator=(const ScopedPortOpener&) = delete;

  private:
    PortOpener previous_;
};

// The opener CommOpen uses now.
const PortOpener& ActivePortOpener();

}  // namespace zoptra

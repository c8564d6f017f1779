#pragma once
// The serial ports the system knows: the ttys that sysfs shows with a device behind them, and
// the ports that running virtual displays have registered.

#include <string>
#include <vector>

namespace zoptra {

// Replaces list with the port paths sorted ignoring case (/dev/ttyUSB10 before /dev/ttyUSB2)
// and returns true; when /sys/class/tty cannot be read: errText :=
// "Error opening registry key for serial port list", false, list untouched.
bool GetSerialPortList(std::vector<std::u16string>& list, std::u16string& errText);

// The same, with the sysfs folder and the virtual-port folder given (tests).
bool GetSerialPortListFrom(const std::string& sysClassTty, const std::string& virtualPortDir,
                           std::vector<std::u16string>& list, std::u16string& errText);

// Where virtual displays register their pty: $XDG_RUNTIME_DIR/zoptra/ports, or
// /tmp/zoptra-<uid>/ports when XDG_RUNTIME_DIR is unset or empty.
std::string VirtualPortDirectory();

}  // namespace zoptra

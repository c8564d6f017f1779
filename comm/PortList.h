#pragma once
// The serial ports the system knows. Linux: the ttys that sysfs shows with a device behind them,
// and the ports that running virtual displays have registered. Windows: the ports of the
// registry's serial device map, named by SetupAPI where it knows them. USB adapters come first,
// then virtual displays, then built-in ports, so that the first port listed is the likely display;
// within each kind the paths are sorted ignoring case (/dev/ttyUSB10 before /dev/ttyUSB2).

#include <string>
#include <vector>

#include "comm/PortIdentity.h"

namespace zoptra {

// Replaces ports with every port and what is known of it, and returns true; when
// /sys/class/tty cannot be read: errText := "Error opening registry key for serial port list",
// false, ports untouched. Links of virtual displays that are gone are removed on the way.
bool ListSerialPorts(std::vector<PortIdentity>& ports, std::u16string& errText);

// The same list as paths only.
bool GetSerialPortList(std::vector<std::u16string>& list, std::u16string& errText);

// Puts ports in the list's order (by kind, then by path ignoring case) and drops a path listed
// twice.
void SortPortList(std::vector<PortIdentity>& ports);

}  // namespace zoptra

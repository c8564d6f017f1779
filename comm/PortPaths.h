#pragma once
// From a port path as the user gives it (/dev/ttyUSB0, ttyUSB0, a /dev/serial/by-id link, a
// virtual display's link) to the tty behind it.

#include <string>

namespace zoptra {

// The device path of a port name: a bare name such as ttyUSB0 means /dev/ttyUSB0; any path
// stays as it is. On Windows a port name (COM3) is its own device path; the two functions
// below are Linux's only.
std::string DevicePathOf(const std::string& portName);

// The path that the links of path lead to (at most 16 links followed; relative links resolved
// against their folder), as the system sees it. Looked up inside the system root.
std::string FollowLinks(const std::string& path);

// The kernel's name of the tty behind a port path: "ttyUSB0" for /dev/ttyUSB0 and for every
// link that leads there; "" for an empty path.
std::string TtyNameOf(const std::string& portPath);

}  // namespace zoptra

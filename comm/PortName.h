#pragma once
// From the port name the user gives to what the system's opener opens. Each system has its own
// rules (comm/PortNamePosix.cpp, comm/PortNameWindows.cpp).

#include <string>

#include "comm/PortOpener.h"

namespace zoptra {

// Sets path to what the opener is given for portName and returns None, or returns why the name
// is refused before anything is opened (path is then left as it was).
PortOpenFailure OpenablePortPath(const std::u16string& portName, std::string& path);

}  // namespace zoptra

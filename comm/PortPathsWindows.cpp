#include "comm/PortPaths.h"

namespace zoptra {

// COM3 is opened as \\.\COM3 by the port itself (comm/PortNameWindows.cpp); no folder of
// devices stands before a name.
std::string DevicePathOf(const std::string& portName) {
    return portName;
}

}  // namespace zoptra

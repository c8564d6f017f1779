#include "comm/PortName.h"
#include "comm/PortPaths.h"
#include "comm/SystemRoot.h"
#include "comm/VirtualPorts.h"
#include "core/Utf.h"

namespace zoptra {

PortOpenFailure OpenablePortPath(const std::u16string& portName, std::string& path) {
    const std::string device = DevicePathOf(Utf16ToUtf8(portName));
    // A virtual display's link that no display holds may lead to somebody's terminal now.
    if (IsVirtualPortPath(device) && !LiveVirtualPort(device))
        return PortOpenFailure::VirtualDisplayGone;
    // A device node is looked up inside the system root (a test tree); any other path as it
    // stands.
    path = device.rfind("/dev/", 0) == 0 ? Rooted(device) : device;
    return PortOpenFailure::None;
}

}  // namespace zoptra

// The identity of a tty as sysfs shows it (Linux), and of a virtual display's link.
#include <filesystem>
#include <fstream>

#include "comm/LatencyTimer.h"
#include "comm/PortIdentity.h"
#include "comm/PortPaths.h"
#include "comm/SystemRoot.h"
#include "comm/VirtualPorts.h"

namespace zoptra {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxAttribute = 256;

// A sysfs attribute's first line, bounded; empty when it is missing.
std::string Attribute(const fs::path& folder, const char* name) {
    std::ifstream in(folder / name);
    std::string line;
    if (!in)
        return {};
    char c = 0;
    while (line.size() < kMaxAttribute && in.get(c) && c != '\n')
        line += c;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}

std::string DriverOf(const fs::path& folder) {
    std::error_code ec;
    const fs::path target = fs::read_symlink(folder / "driver", ec);
    return ec ? std::string() : target.filename().string();
}

bool IsUsbInterface(const fs::path& folder) {
    std::error_code ec;
    return fs::exists(folder / "bInterfaceNumber", ec);
}

// The by-id link that leads to the tty, as the system sees it.
std::string ByIdLinkOf(const std::string& ttyName) {
    std::error_code ec;
    fs::directory_iterator it(Rooted("/dev/serial/by-id"), ec);
    if (ec)
        return {};
    std::string best;
    for (const fs::directory_entry& entry : it) {
        const std::string link = "/dev/serial/by-id/" + entry.path().filename().string();
        if (TtyNameOf(link) == ttyName && (best.empty() || link < best))
            best = link;
    }
    return best;
}

}  // namespace

PortIdentity IdentifyTty(const std::string& ttyName) {
    PortIdentity port;
    port.path = "/dev/" + ttyName;
    std::error_code ec;
    const fs::path device = fs::canonical(Rooted("/sys/class/tty/" + ttyName + "/device"), ec);
    if (ec)
        return port;
    port.driver = DriverOf(device);
    // A usb-serial port hangs below its interface; a CDC ACM tty's device is the interface.
    const fs::path interface = IsUsbInterface(device)                 ? device
                               : IsUsbInterface(device.parent_path()) ? device.parent_path()
                                                                      : fs::path();
    if (interface.empty())
        return port;
    const fs::path usbDevice = interface.parent_path();
    port.vendorId = Attribute(usbDevice, "idVendor");
    if (port.vendorId.empty())
        return port;
    port.kind = PortKind::UsbAdapter;
    if (port.driver.empty())
        port.driver = DriverOf(interface);
    port.productId = Attribute(usbDevice, "idProduct");
    port.manufacturer = Attribute(usbDevice, "manufacturer");
    port.product = Attribute(usbDevice, "product");
    port.serial = Attribute(usbDevice, "serial");
    port.byIdLink = ByIdLinkOf(ttyName);
    port.hasLatencyTimer = PortLatencyTimer(port.path).has_value();
    return port;
}

PortIdentity IdentifyPort(const std::string& portPath) {
    const std::string path = DevicePathOf(portPath);
    if (IsVirtualPortPath(path)) {
        PortIdentity port;
        port.path = path;
        port.kind = PortKind::VirtualDisplay;
        if (const auto owner = LiveVirtualPort(path)) {
            port.model = owner->model;
            port.terminal = owner->terminal;
            port.displayPid = owner->pid;
        }
        return port;
    }
    PortIdentity port = IdentifyTty(TtyNameOf(path));
    port.path = path;
    return port;
}

}  // namespace zoptra

#pragma once
// A folder laid out like /sys and /dev of a machine with serial ports, for the port list, the
// latency timer and the doctor (with ScopedSystemRoot or ZOPTRA_SYSTEM_ROOT pointing at it).
// The layouts are those the kernel builds:
//   USB serial (ftdi_sio, cp210x, ch341, pl2303): /sys/class/tty/ttyUSB0 -> the tty under
//     .../usb1/1-2/1-2:1.0/ttyUSB0/tty/ttyUSB0; its `device` leads to the usb-serial port
//     .../1-2:1.0/ttyUSB0 (driver link, latency_timer on FTDI), whose parent is the interface
//     1-2:1.0 and above that the USB device 1-2 (idVendor, idProduct, manufacturer, ...);
//   CDC ACM: /sys/class/tty/ttyACM0's `device` is the interface 1-3:1.0 itself;
//   built-in UARTs: a pnp device with `type` 4 (16550A); the 8250 driver's placeholders
//     hang off the platform device serial8250 with `type` 0;
//   /dev/serial/by-id/usb-<manufacturer>_<product>_<serial>-if00[-port0] -> ../../ttyUSB0.
// Linked only into tests and the test tools (library zoptra_comm_testing).

#include <filesystem>
#include <optional>
#include <string>

namespace zoptra {

struct FakeUsbAdapter {
    std::string tty;       // ttyUSB0, ttyACM0
    std::string driver;    // ftdi_sio, cp210x, ch341, pl2303, cdc_acm
    std::string vendorId;  // four hex digits, as idVendor holds them
    std::string productId;
    std::string manufacturer;  // empty: the device has none (many CH340 adapters)
    std::string product;
    std::string serial;
    std::optional<int> latencyTimer;  // FTDI only
    std::string usbPort = "1-2";      // where it is plugged in
    bool IsAcm() const { return driver == "cdc_acm"; }
};

// The adapters of the tests, as they come.
FakeUsbAdapter FakeFt232r(std::string tty = "ttyUSB0", std::string usbPort = "1-2");
FakeUsbAdapter FakeCp2102(std::string tty = "ttyUSB1", std::string usbPort = "1-3");
FakeUsbAdapter FakeCh340(std::string tty = "ttyUSB2", std::string usbPort = "1-4");
FakeUsbAdapter FakePl2303(std::string tty = "ttyUSB3", std::string usbPort = "1-5");
FakeUsbAdapter FakeCdcAcm(std::string tty = "ttyACM0", std::string usbPort = "1-6");

class FakeSystemTree {
  public:
    explicit FakeSystemTree(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }

    // Adds the adapter's folders, links and its /dev/serial/by-id link; returns the by-id path
    // as the system sees it.
    std::string AddUsbAdapter(const FakeUsbAdapter& adapter);
    // A built-in 16550A (type 4) on a pnp device.
    void AddBuiltInUart(const std::string& tty, const std::string& pnpName = "00:04");
    // One of the 8250 driver's placeholders (type 0).
    void AddPlaceholderUart(const std::string& tty);
    // A virtual console: listed by sysfs, no device behind it.
    void AddConsole(const std::string& tty);
    // Makes /dev/<tty> in the tree a link to a real terminal (a virtual display's pty), so that
    // opening the fake adapter reaches a display.
    void PlugInto(const std::string& tty, const std::string& terminalPath);

    // Gives the tty a property in udev's database (/run/udev/data/c<major>:<minor>), e.g.
    // "ID_MM_DEVICE_IGNORE=1".
    void SetUdevProperty(const std::string& tty, const std::string& property);

    // The adapter's latency_timer file in the tree.
    std::filesystem::path LatencyTimerFile(const std::string& tty) const;

  private:
    void File(const std::filesystem::path& path, const std::string& content) const;
    void Link(const std::filesystem::path& link, const std::filesystem::path& target) const;

    std::filesystem::path root_;
};

}  // namespace zoptra

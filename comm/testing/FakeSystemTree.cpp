#include "comm/testing/FakeSystemTree.h"

#include <fstream>
#include <utility>

namespace zoptra {

namespace fs = std::filesystem;

namespace {

const fs::path kUsbBus = "sys/devices/pci0000:00/0000:00:14.0/usb1";

// udev's by-id name: blanks become underscores; a device without a manufacturer shows its
// vendor id instead.
std::string ByIdName(const FakeUsbAdapter& a) {
    std::string name = "usb-" + (a.manufacturer.empty() ? a.vendorId : a.manufacturer) + "_" +
                       a.product + (a.serial.empty() ? "" : "_" + a.serial) + "-if00";
    for (char& c : name) {
        if (c == ' ')
            c = '_';
    }
    return a.IsAcm() ? name : name + "-port0";
}

}  // namespace

FakeUsbAdapter FakeFt232r(std::string tty, std::string usbPort) {
    return {std::move(tty), "ftdi_sio", "0403",
            "6001",         "FTDI",     "FT232R USB UART",
            "A50285BI",     16,         std::move(usbPort)};
}
FakeUsbAdapter FakeCp2102(std::string tty, std::string usbPort) {
    return {std::move(tty), "cp210x",       "10c4",
            "ea60",         "Silicon Labs", "CP2102 USB to UART Bridge Controller",
            "0001",         std::nullopt,   std::move(usbPort)};
}
FakeUsbAdapter FakeCh340(std::string tty, std::string usbPort) {
    return {std::move(tty), "ch341",           "1a86", "7523", "", "USB Serial", "",
            std::nullopt,   std::move(usbPort)};
}
FakeUsbAdapter FakePl2303(std::string tty, std::string usbPort) {
    return {std::move(tty),
            "pl2303",
            "067b",
            "2303",
            "Prolific Technology Inc.",
            "USB-Serial Controller",
            "",
            std::nullopt,
            std::move(usbPort)};
}
FakeUsbAdapter FakeCdcAcm(std::string tty, std::string usbPort) {
    return {std::move(tty),
            "cdc_acm",
            "0483",
            "5740",
            "STMicroelectronics",
            "STM32 Virtual ComPort",
            "6D8E1C7A5152",
            std::nullopt,
            std::move(usbPort)};
}

FakeSystemTree::FakeSystemTree(fs::path root) : root_(std::move(root)) {
    fs::create_directories(root_ / "sys/class/tty");
    fs::create_directories(root_ / "dev");
    fs::create_directories(root_ / "sys/bus/usb-serial/drivers");
    fs::create_directories(root_ / "sys/bus/usb/drivers");
}

void FakeSystemTree::File(const fs::path& path, const std::string& content) const {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << content;
}

void FakeSystemTree::Link(const fs::path& link, const fs::path& target) const {
    fs::create_directories((root_ / link).parent_path());
    std::error_code ec;
    fs::remove(root_ / link, ec);
    fs::create_symlink(target, root_ / link);
}

std::string FakeSystemTree::AddUsbAdapter(const FakeUsbAdapter& a) {
    const fs::path device = kUsbBus / a.usbPort;
    const fs::path interface = device / (a.usbPort + ":1.0");
    File(device / "idVendor", a.vendorId + "\n");
    File(device / "idProduct", a.productId + "\n");
    if (!a.manufacturer.empty())
        File(device / "manufacturer", a.manufacturer + "\n");
    File(device / "product", a.product + "\n");
    if (!a.serial.empty())
        File(device / "serial", a.serial + "\n");
    File(interface / "bInterfaceNumber", "00\n");
    File(interface / "bInterfaceClass", a.IsAcm() ? "02\n" : "ff\n");
    fs::create_directories(root_ / "sys/bus/usb/drivers" / a.driver);
    Link(interface / "driver", fs::path("../../../../../../bus/usb/drivers") / a.driver);

    // The tty's folder and what `device` leads to differ between the two kinds.
    fs::path ttyFolder;
    if (a.IsAcm()) {
        ttyFolder = interface / "tty" / a.tty;
        Link(ttyFolder / "device", "../../../" + a.usbPort + ":1.0");
    } else {
        const fs::path port = interface / a.tty;
        fs::create_directories(root_ / "sys/bus/usb-serial/drivers" / a.driver);
        Link(port / "driver", fs::path("../../../../../../../bus/usb-serial/drivers") / a.driver);
        File(port / "port_number", "0\n");
        if (a.latencyTimer)
            File(port / "latency_timer", std::to_string(*a.latencyTimer) + "\n");
        ttyFolder = port / "tty" / a.tty;
        Link(ttyFolder / "device", "../../../" + a.tty);
    }
    const std::size_t digits = a.tty.find_first_of("0123456789");
    const std::string minor = digits == std::string::npos ? "0" : a.tty.substr(digits);
    File(ttyFolder / "dev", (a.IsAcm() ? "166:" : "188:") + minor + "\n");
    Link("sys/class/tty" / fs::path(a.tty), "../../" / ttyFolder.lexically_relative("sys"));
    File("dev" / fs::path(a.tty), "");
    const std::string byId = ByIdName(a);
    Link("dev/serial/by-id" / fs::path(byId), "../../" + a.tty);
    return "/dev/serial/by-id/" + byId;
}

void FakeSystemTree::AddBuiltInUart(const std::string& tty, const std::string& pnpName) {
    const fs::path device = "sys/devices/pnp0" / fs::path(pnpName);
    fs::create_directories(root_ / "sys/bus/pnp/drivers/serial");
    Link(device / "driver", "../../../bus/pnp/drivers/serial");
    const fs::path ttyFolder = device / "tty" / tty;
    Link(ttyFolder / "device", "../../../" + pnpName);
    File(ttyFolder / "type", "4\n");
    Link("sys/class/tty" / fs::path(tty), "../../" / ttyFolder.lexically_relative("sys"));
    File("dev" / fs::path(tty), "");
}

void FakeSystemTree::AddPlaceholderUart(const std::string& tty) {
    const fs::path device = "sys/devices/platform/serial8250";
    fs::create_directories(root_ / "sys/bus/platform/drivers/serial8250");
    Link(device / "driver", "../../../bus/platform/drivers/serial8250");
    const fs::path ttyFolder = device / "tty" / tty;
    Link(ttyFolder / "device", "../../../serial8250");
    File(ttyFolder / "type", "0\n");
    Link("sys/class/tty" / fs::path(tty), "../../" / ttyFolder.lexically_relative("sys"));
    File("dev" / fs::path(tty), "");
}

void FakeSystemTree::AddConsole(const std::string& tty) {
    const fs::path ttyFolder = "sys/devices/virtual/tty" / fs::path(tty);
    File(ttyFolder / "dev", "4:0\n");
    Link("sys/class/tty" / fs::path(tty), "../../" / ttyFolder.lexically_relative("sys"));
}

void FakeSystemTree::PlugInto(const std::string& tty, const std::string& terminalPath) {
    Link("dev" / fs::path(tty), terminalPath);
}

void FakeSystemTree::SetUdevProperty(const std::string& tty, const std::string& property) {
    std::ifstream dev(root_ / "sys/class/tty" / tty / "dev");
    std::string number;
    std::getline(dev, number);
    fs::create_directories(root_ / "run/udev/data");
    std::ofstream(root_ / "run/udev/data" / ("c" + number), std::ios::app)
        << "E:" << property << "\n";
}

fs::path FakeSystemTree::LatencyTimerFile(const std::string& tty) const {
    return root_ / "sys/class/tty" / tty / "device/latency_timer";
}

}  // namespace zoptra

#pragma once
// What the system tells about each serial port: for a USB adapter its driver, VID:PID, names,
// serial number and /dev/serial/by-id link (from sysfs), for a virtual display its model.

#include <string>
#include <vector>

namespace zoptra {

// The order of the port list: the likely display first.
enum class PortKind {
    UsbAdapter,
    VirtualDisplay,
    BuiltIn,
};

struct PortIdentity {
    std::string path;  // what opens it: /dev/ttyUSB0, or the virtual display's link
    PortKind kind = PortKind::BuiltIn;
    std::string driver;  // ftdi_sio, cp210x, ch341, pl2303, cdc_acm, serial ...
    std::string vendorId;
    std::string productId;
    std::string manufacturer;
    std::string product;
    std::string serial;
    std::string byIdLink;  // /dev/serial/by-id/..., empty when udev made none
    std::string model;     // a virtual display's model
    std::string terminal;  // a virtual display's pty
    int displayPid = 0;    // a virtual display's process
    bool hasLatencyTimer = false;
};

// "ttyUSB0" for /dev/ttyUSB0, the link's name for a virtual display.
std::string PortShortName(const PortIdentity& port);

// What tells the port apart: "FT232R USB UART (0403:6001)", "virtual display TQ410-MK",
// "built-in serial port".
std::string PortDescription(const PortIdentity& port);

// The name and the description, as a port list shows them: "ttyUSB0 — FT232R USB UART
// (0403:6001)" (UTF-8).
std::string PortLabel(const PortIdentity& port);

// The text members of an identity, each with its name in JSON and its label in the lines
// below; inDetails is false for those the description already shows (VID, PID).
struct PortIdentityField {
    const char* jsonName;
    const char* label;
    std::string PortIdentity::*member;
    bool inDetails;
};
const std::vector<PortIdentityField>& PortIdentityFields();

// What is known beyond the description, one "label: value" line each (driver, manufacturer,
// product, serial number, by-id link, a virtual display's model and pty); empty values left out.
std::vector<std::string> PortIdentityDetails(const PortIdentity& port);

// "usb", "virtual" or "built-in", as the CLI and the doctor name the kinds.
std::string PortKindName(PortKind kind);

// The identity of one tty by its kernel name, read from sysfs (inside the system root).
PortIdentity IdentifyTty(const std::string& ttyName);

// The identity of any port path: a tty, a /dev/serial/by-id link, a virtual display's link.
PortIdentity IdentifyPort(const std::string& portPath);

}  // namespace zoptra

#pragma once
// How the Windows port list names a port: from what SetupAPI reports of the device behind a
// COM name (its hardware id, friendly name and manufacturer). Windows only.

#include <optional>
#include <string>

#include "comm/PortIdentity.h"

namespace zoptra {

// What SetupAPI reports of one port's device, as UTF-8.
struct SetupApiPort {
    std::string portName;      // COM3
    std::string hardwareId;    // USB\VID_0403&PID_6001&REV_0600, FTDIBUS\VID_0403+PID_6001+...
    std::string friendlyName;  // USB Serial Port (COM3)
    std::string manufacturer;  // FTDI
    std::string service;       // FTDIBUS, usbser, Serial
};

// The identity of a COM port from what SetupAPI reports: a device on a USB bus (or on the
// bus of a USB adapter's own driver) is a USB adapter with its VID:PID, and the friendly name
// without its "(COM3)" is the product.
PortIdentity IdentityOfSetupApiPort(const SetupApiPort& device);

// A number among the device parameters of the port named comName (COM3), as its driver keeps
// them (FTDI's "LatencyTimer"); nothing when SetupAPI knows no such port or value.
std::optional<unsigned long> PortDeviceParameter(const std::string& comName,
                                                 const std::u16string& name);

}  // namespace zoptra

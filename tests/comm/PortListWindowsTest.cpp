// How the Windows port list names a port from what SetupAPI reports (Windows build, under wine;
// wine's SetupAPI lists no ports, so the real list shows bare COM names there).
#include <gtest/gtest.h>

#include <vector>

#include "comm/PortList.h"
#include "comm/PortListWindows.h"

namespace zoptra {
namespace {

struct DeviceCase {
    const char* name;
    SetupApiPort device;
    PortKind kind;
    const char* vendorId;
    const char* productId;
    const char* product;
    const char* label;
};

class SetupApiNames : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(SetupApiNames, GiveKindIdsAndProduct) {
    const DeviceCase& c = GetParam();
    const PortIdentity port = IdentityOfSetupApiPort(c.device);
    EXPECT_EQ(port.path, c.device.portName);
    EXPECT_EQ(port.kind, c.kind);
    EXPECT_EQ(port.vendorId, c.vendorId);
    EXPECT_EQ(port.productId, c.productId);
    EXPECT_EQ(port.product, c.product);
    EXPECT_EQ(port.driver, c.device.service);
    EXPECT_EQ(PortLabel(port), c.label);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, SetupApiNames,
    ::testing::Values(DeviceCase{"FtdiOnItsOwnBus",
                                 {"COM7", "FTDIBUS\\COMPORT&VID_0403&PID_6001",
                                  "USB Serial Port (COM7)", "FTDI", "FTSER2K"},
                                 PortKind::UsbAdapter,
                                 "0403",
                                 "6001",
                                 "USB Serial Port",
                                 "COM7 \u2014 USB Serial Port (0403:6001)"},
                      DeviceCase{"Cp210xLowerCaseIds",
                                 {"COM3", "USB\\vid_10c4&pid_ea60&rev_0100",
                                  "Silicon Labs CP210x USB to UART Bridge (COM3)", "Silicon Labs",
                                  "silabser"},
                                 PortKind::UsbAdapter,
                                 "10c4",
                                 "ea60",
                                 "Silicon Labs CP210x USB to UART Bridge",
                                 "COM3 \u2014 Silicon Labs CP210x USB to UART Bridge (10c4:ea60)"},
                      DeviceCase{"CdcAcmWithoutSuffix",
                                 {"COM12", "USB\\VID_0483&PID_5740&REV_0200",
                                  "STM32 Virtual ComPort", "STMicroelectronics", "usbser"},
                                 PortKind::UsbAdapter,
                                 "0483",
                                 "5740",
                                 "STM32 Virtual ComPort",
                                 "COM12 \u2014 STM32 Virtual ComPort (0483:5740)"},
                      DeviceCase{"BuiltInUart",
                                 {"COM1", "ACPI\\PNP0501", "Communications Port (COM1)",
                                  "(Standard port types)", "Serial"},
                                 PortKind::BuiltIn,
                                 "",
                                 "",
                                 "Communications Port",
                                 "COM1 \u2014 built-in serial port"},
                      DeviceCase{"UsbIdCutShort",
                                 {"COM4", "USB\\VID_04", "Odd Port (COM4)", "", "usbser"},
                                 PortKind::BuiltIn,
                                 "",
                                 "",
                                 "Odd Port",
                                 "COM4 \u2014 built-in serial port"}),
    [](const ::testing::TestParamInfo<DeviceCase>& c) { return std::string(c.param.name); });

TEST(WindowsPortList, PutsUsbAdaptersFirstAndSortsNamesIgnoringCase) {
    std::vector<PortIdentity> ports(5);
    ports[0].path = "COM2";
    ports[1].path = "COM10";
    ports[1].kind = PortKind::UsbAdapter;
    ports[2].path = "COM1";
    ports[3].path = "com3";
    ports[3].kind = PortKind::UsbAdapter;
    ports[4].path = "COM2";
    SortPortList(ports);
    std::vector<std::string> order;
    for (const PortIdentity& port : ports)
        order.push_back(port.path);
    EXPECT_EQ(order, (std::vector<std::string>{"COM10", "com3", "COM1", "COM2"}));
}

}  // namespace
}  // namespace zoptra

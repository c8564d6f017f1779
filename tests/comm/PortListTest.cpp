// The port list and what it knows of each port, on fake trees laid out as the kernel lays out
// /sys and /dev for real adapters.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "comm/PortIdentity.h"
#include "comm/PortList.h"
#include "comm/PortPaths.h"
#include "comm/SystemRoot.h"
#include "comm/VirtualPorts.h"
#include "comm/testing/FakeSystemTree.h"
#include "tests/core/ScopedEnvironment.h"

namespace zoptra {
namespace {

namespace fs = std::filesystem;

class PortListTest : public ScopedEnvironment {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zoptra-portlist-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::replace);
        tree.emplace(root / "system");
        systemRoot.emplace((root / "system").string());
        Set("XDG_RUNTIME_DIR", (root / "run").c_str());
        fs::create_directories(virt());
        fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
        fs::permissions(root / "run/zoptra", fs::perms::owner_all, fs::perm_options::replace);
        fs::permissions(virt(), fs::perms::owner_all, fs::perm_options::replace);
    }
    void TearDown() override {
        claims.clear();
        systemRoot.reset();
        fs::remove_all(root);
        ScopedEnvironment::TearDown();
    }

    fs::path virt() const { return root / "run/zoptra/ports"; }

    // A tty with nothing but a device folder behind it.
    void BareTty(const std::string& name) {
        fs::create_directories(root / "system/sys/class/tty" / name / "device");
    }

    // A virtual display's link to a terminal, with the lock a running display holds.
    std::string LiveLink(const std::string& name, const std::string& model) {
        const fs::path link = virt() / name;
        const std::string terminal = (root / ("pts-" + name)).string();
        std::ofstream(terminal) << "";
        fs::create_symlink(terminal, link);
        claims.push_back(std::make_unique<VirtualPortClaim>());
        std::string error;
        EXPECT_TRUE(claims.back()->Claim(link.string(), {model, terminal}, &error)) << error;
        return link.string();
    }

    std::vector<PortIdentity> Ports() {
        std::vector<PortIdentity> ports;
        std::u16string err;
        EXPECT_TRUE(ListSerialPorts(ports, err));
        return ports;
    }
    std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        for (const PortIdentity& port : Ports())
            paths.push_back(port.path);
        return paths;
    }

    fs::path root;
    std::optional<FakeSystemTree> tree;
    std::optional<ScopedSystemRoot> systemRoot;
    std::vector<std::unique_ptr<VirtualPortClaim>> claims;
};

using PathList = std::vector<std::string>;

TEST_F(PortListTest, AdaptersComeFirstThenVirtualDisplaysThenBuiltInPorts) {
    tree->AddBuiltInUart("ttyS0");
    tree->AddPlaceholderUart("ttyS1");
    tree->AddPlaceholderUart("ttyS2");
    tree->AddConsole("tty0");
    tree->AddUsbAdapter(FakeFt232r("ttyUSB10", "1-2"));
    tree->AddUsbAdapter(FakeCp2102("ttyUSB2", "1-3"));
    tree->AddUsbAdapter(FakeCdcAcm("ttyACM0", "1-6"));
    const std::string link = LiveLink("TQ410-MK-4242", "TQ410-MK");
    EXPECT_EQ(Paths(),
              (PathList{"/dev/ttyACM0", "/dev/ttyUSB10", "/dev/ttyUSB2", link, "/dev/ttyS0"}));
}

TEST_F(PortListTest, TtysOfOneKindAreSortedIgnoringCase) {
    for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyUSB1", "ttyb0", "ttyA0"})
        BareTty(name);
    EXPECT_EQ(Paths(), (PathList{"/dev/ttyA0", "/dev/ttyb0", "/dev/ttyUSB1", "/dev/ttyUSB10",
                                 "/dev/ttyUSB2"}));
}

struct AdapterCase {
    FakeUsbAdapter adapter;
    std::string description;
    std::string byId;
};

TEST_F(PortListTest, EachAdapterIsKnownByWhatItsUsbDeviceSays) {
    const std::vector<AdapterCase> cases = {
        {FakeFt232r(), "FT232R USB UART (0403:6001)",
         "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"},
        {FakeCp2102(), "CP2102 USB to UART Bridge Controller (10c4:ea60)",
         "/dev/serial/by-id/"
         "usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_Controller_0001-if00-port0"},
        {FakeCh340(), "USB Serial (1a86:7523)", "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0"},
        {FakePl2303(), "USB-Serial Controller (067b:2303)",
         "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0"},
        {FakeCdcAcm(), "STM32 Virtual ComPort (0483:5740)",
         "/dev/serial/by-id/usb-STMicroelectronics_STM32_Virtual_ComPort_6D8E1C7A5152-if00"},
    };
    for (const AdapterCase& c : cases)
        EXPECT_EQ(tree->AddUsbAdapter(c.adapter), c.byId);
    const std::vector<PortIdentity> ports = Ports();
    ASSERT_EQ(ports.size(), cases.size());
    for (const AdapterCase& c : cases) {
        SCOPED_TRACE(c.adapter.driver);
        const auto it = std::find_if(ports.begin(), ports.end(), [&](const PortIdentity& p) {
            return p.path == "/dev/" + c.adapter.tty;
        });
        ASSERT_NE(it, ports.end());
        EXPECT_EQ(it->kind, PortKind::UsbAdapter);
        EXPECT_EQ(it->driver, c.adapter.driver);
        EXPECT_EQ(it->vendorId, c.adapter.vendorId);
        EXPECT_EQ(it->productId, c.adapter.productId);
        EXPECT_EQ(it->manufacturer, c.adapter.manufacturer);
        EXPECT_EQ(it->product, c.adapter.product);
        EXPECT_EQ(it->serial, c.adapter.serial);
        EXPECT_EQ(it->byIdLink, c.byId);
        EXPECT_EQ(it->hasLatencyTimer, c.adapter.latencyTimer.has_value());
        EXPECT_EQ(PortDescription(*it), c.description);
        // The by-id link names the same port.
        const PortIdentity byId = IdentifyPort(c.byId);
        EXPECT_EQ(byId.path, c.byId);
        EXPECT_EQ(byId.vendorId, c.adapter.vendorId);
        EXPECT_EQ(TtyNameOf(c.byId), c.adapter.tty);
    }
}

TEST_F(PortListTest, BuiltInUartsAreListedTheirPlaceholdersNot) {
    tree->AddBuiltInUart("ttyS0");
    tree->AddPlaceholderUart("ttyS1");
    const std::vector<PortIdentity> ports = Ports();
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].path, "/dev/ttyS0");
    EXPECT_EQ(ports[0].kind, PortKind::BuiltIn);
    EXPECT_EQ(ports[0].driver, "serial");
    EXPECT_EQ(PortDescription(ports[0]), "built-in serial port");
}

TEST_F(PortListTest, LiveVirtualDisplaysAreListedWithTheirModel) {
    const std::string link = LiveLink("TQ630-MK-77", "TQ630-MK");
    const std::vector<PortIdentity> ports = Ports();
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].path, link);
    EXPECT_EQ(ports[0].kind, PortKind::VirtualDisplay);
    EXPECT_EQ(ports[0].model, "TQ630-MK");
    EXPECT_EQ(PortDescription(ports[0]), "virtual display TQ630-MK");
}

// A link proves its display alive by the lock the display holds, and by naming the terminal
// that the display registered; any other link is dropped from the list and removed.
TEST_F(PortListTest, LinksOfDisplaysThatAreGoneAreDroppedAndRemoved) {
    const std::string live = LiveLink("TQ410-MK-1", "TQ410-MK");
    const std::string released = LiveLink("TQ410-MK-2", "TQ410-MK");
    claims.back().reset();  // its display ended without removing the link
    const std::string unlocked = (virt() / "TQ410-MK-3").string();  // an older display's link
    fs::create_symlink(root / ("pts-TQ410-MK-1"), unlocked);
    const std::string moved = LiveLink("TQ410-MK-4", "TQ410-MK");
    fs::remove(moved);
    fs::create_symlink(root / "somebody-elses-terminal", moved);
    std::ofstream(virt() / "not-a-link") << "";

    EXPECT_EQ(Paths(), PathList{live});
    for (const std::string& dead : {released, unlocked, moved}) {
        EXPECT_FALSE(fs::is_symlink(dead)) << dead;
        EXPECT_FALSE(fs::exists(VirtualPortLockPath(dead))) << dead;
    }
    EXPECT_TRUE(fs::exists(VirtualPortLockPath(live)));
}

TEST_F(PortListTest, LinksInAFolderOthersCanWriteToAreNotListed) {
    tree->AddUsbAdapter(FakeFt232r());
    LiveLink("TQ410-MK-4242", "TQ410-MK");
    for (const fs::path& open : {virt(), virt().parent_path()}) {
        fs::permissions(open, fs::perms::others_write, fs::perm_options::add);
        EXPECT_EQ(Paths(), PathList{"/dev/ttyUSB0"}) << open;
        fs::permissions(open, fs::perms::others_write, fs::perm_options::remove);
    }
    EXPECT_EQ(Paths().size(), 2u);  // the same folders, private again
}

TEST_F(PortListTest, MissingVirtualFolderIsNoError) {
    tree->AddUsbAdapter(FakeCdcAcm());
    fs::remove_all(virt());
    EXPECT_EQ(Paths(), PathList{"/dev/ttyACM0"});
}

TEST_F(PortListTest, UnreadableSysfsFailsAndKeepsTheCallersList) {
    fs::remove_all(root / "system/sys");
    std::vector<std::u16string> list{u"/dev/ttyUSB0"};
    std::u16string err;
    EXPECT_FALSE(GetSerialPortList(list, err));
    EXPECT_EQ(err, u"Error opening registry key for serial port list");
    EXPECT_EQ(list, std::vector<std::u16string>{u"/dev/ttyUSB0"});
}

class VirtualPortDirectoryTest : public ScopedEnvironment {};

TEST_F(VirtualPortDirectoryTest, FollowsXdgRuntimeDirElseTmpWithTheUserId) {
    Set("XDG_RUNTIME_DIR", "/run/user/1234");
    EXPECT_EQ(VirtualPortDirectory(), "/run/user/1234/zoptra/ports");
    EXPECT_TRUE(IsVirtualPortPath("/run/user/1234/zoptra/ports/TQ410-MK-1"));
    EXPECT_FALSE(IsVirtualPortPath("/run/user/1234/zoptra/TQ410-MK-1"));
    Set("TMPDIR", nullptr);
    Set("XDG_RUNTIME_DIR", "");
    EXPECT_EQ(VirtualPortDirectory(), "/tmp/zoptra-" + std::to_string(::getuid()) + "/ports");
    Set("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(VirtualPortDirectory(), "/tmp/zoptra-" + std::to_string(::getuid()) + "/ports");
    Set("TMPDIR", "/var/tmp");
    EXPECT_EQ(VirtualPortDirectory(), "/var/tmp/zoptra-" + std::to_string(::getuid()) + "/ports");
}

}  // namespace
}  // namespace zoptra

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "comm/PortList.h"

namespace zoptra {
namespace {

namespace fs = std::filesystem;

// A small sysfs tree and a folder of virtual-port links in a fresh temporary folder.
class PortListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zoptra-portlist-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(sys());
        fs::create_directories(virt());
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path sys() const { return root / "class-tty"; }
    fs::path virt() const { return root / "ports"; }

    void Tty(const std::string& name, bool withDevice, const char* type = nullptr) {
        fs::create_directories(sys() / name);
        if (withDevice)
            fs::create_directories(sys() / name / "device");
        if (type != nullptr)
            std::ofstream(sys() / name / "type") << type << "\n";
    }

    std::vector<std::u16string> List() {
        std::vector<std::u16string> list{u"stale"};
        std::u16string err;
        EXPECT_TRUE(GetSerialPortListFrom(sys(), virt(), list, err));
        return list;
    }

    fs::path root;
};

TEST_F(PortListTest, ListsTtysWithADeviceSortedIgnoringCase) {
    Tty("ttyUSB10", true);
    Tty("ttyUSB2", true);
    Tty("ttyUSB1", true);
    Tty("ttyb0", true);
    Tty("ttyA0", true);
    Tty("tty0", false);  // a virtual console: no device behind it
    Tty("ptmx", false);
    EXPECT_EQ(List(), (std::vector<std::u16string>{u"/dev/ttyA0", u"/dev/ttyb0", u"/dev/ttyUSB1",
                                                   u"/dev/ttyUSB10", u"/dev/ttyUSB2"}));
}

TEST_F(PortListTest, LeavesOutSerialPortsWithoutAUart) {
    Tty("ttyS0", true, "4");
    Tty("ttyS1", true, "0");
    Tty("ttyS2", true, "0");
    EXPECT_EQ(List(), std::vector<std::u16string>{u"/dev/ttyS0"});
}

TEST_F(PortListTest, AddsLinksOfRunningVirtualDisplaysButNotStaleOnes) {
    Tty("ttyUSB0", true);
    const fs::path target = root / "pts-7";
    std::ofstream(target) << "";
    fs::create_symlink(target, virt() / "TQ410-MK-4242");
    fs::create_symlink(root / "pts-gone", virt() / "TQ630-MK-77");  // display crashed
    std::ofstream(virt() / "not-a-link") << "";
    const std::u16string link = fs::path(virt() / "TQ410-MK-4242").u16string();
    EXPECT_EQ(List(), (std::vector<std::u16string>{u"/dev/ttyUSB0", link}));  // "/dev" < "/tmp"
}

TEST_F(PortListTest, LinksInAFolderOthersCanWriteToAreNotListed) {
    Tty("ttyUSB0", true);
    const fs::path target = root / "pts-7";
    std::ofstream(target) << "";
    fs::create_symlink(target, virt() / "TQ410-MK-4242");
    for (const fs::path& open : {virt(), root}) {
        fs::permissions(open, fs::perms::others_write, fs::perm_options::add);
        EXPECT_EQ(List(), std::vector<std::u16string>{u"/dev/ttyUSB0"}) << open;
        fs::permissions(open, fs::perms::others_write, fs::perm_options::remove);
    }
    EXPECT_EQ(List().size(), 2u);  // the same folders, private again
}

TEST_F(PortListTest, MissingVirtualFolderIsNoError) {
    Tty("ttyACM0", true);
    fs::remove_all(virt());
    EXPECT_EQ(List(), std::vector<std::u16string>{u"/dev/ttyACM0"});
}

TEST_F(PortListTest, UnreadableSysfsFailsAndKeepsTheCallersList) {
    std::vector<std::u16string> list{u"/dev/ttyUSB0"};
    std::u16string err;
    EXPECT_FALSE(GetSerialPortListFrom(root / "nowhere", virt(), list, err));
    EXPECT_EQ(err, u"Error opening registry key for serial port list");
    EXPECT_EQ(list, std::vector<std::u16string>{u"/dev/ttyUSB0"});
}

TEST(VirtualPortDirectory, FollowsXdgRuntimeDirElseTmpWithTheUserId) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string keep = saved != nullptr ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
    EXPECT_EQ(VirtualPortDirectory(), "/run/user/1234/zoptra/ports");
    ::setenv("XDG_RUNTIME_DIR", "", 1);
    EXPECT_EQ(VirtualPortDirectory(), "/tmp/zoptra-" + std::to_string(::getuid()) + "/ports");
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(VirtualPortDirectory(), "/tmp/zoptra-" + std::to_string(::getuid()) + "/ports");
    if (saved != nullptr)
        ::setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
}

}  // namespace
}  // namespace zoptra

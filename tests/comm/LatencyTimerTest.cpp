// The adapter's latency timer on fake trees in the layout of real adapters.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "comm/LatencyTimer.h"
#include "comm/SystemRoot.h"
#include "comm/testing/FakeSystemTree.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

namespace fs = std::filesystem;

std::string Content(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Runs check as a user who is not root (nobody, when we are root), in a child process, as
// real sysfs refuses such a user: the attribute belongs to root, mode 0644.
bool HoldsAsUnprivileged(const std::function<bool()>& check) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class LatencyTimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zoptra-latency-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        tree.emplace(root);
        byId = tree->AddUsbAdapter(FakeFt232r());
        tree->AddUsbAdapter(FakeCp2102());
        tree->AddUsbAdapter(FakeCh340());
        tree->AddUsbAdapter(FakePl2303());
        tree->AddUsbAdapter(FakeCdcAcm());
        tree->AddBuiltInUart("ttyS0");
        systemRoot.emplace(root.string());
    }
    void TearDown() override {
        systemRoot.reset();
        fs::remove_all(root);
    }

    fs::path Timer() const { return tree->LatencyTimerFile("ttyUSB0"); }

    fs::path root;
    std::optional<FakeSystemTree> tree;
    std::optional<ScopedSystemRoot> systemRoot;
    std::string byId;
};

TEST_F(LatencyTimerTest, OnlyTheFtdiAdapterHasATimer) {
    for (const char* port : {"/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB3", "/dev/ttyACM0",
                             "/dev/ttyS0", "/dev/pts/3", ""}) {
        EXPECT_FALSE(PortLatencyTimer(port).has_value()) << port;
    }
    for (const std::string& port : {std::string("/dev/ttyUSB0"), std::string("ttyUSB0"), byId}) {
        const std::optional<LatencyTimer> timer = PortLatencyTimer(port);
        ASSERT_TRUE(timer.has_value()) << port;
        EXPECT_EQ(timer->milliseconds, 16);
        EXPECT_EQ(timer->file, "/sys/class/tty/ttyUSB0/device/latency_timer");
    }
}

TEST_F(LatencyTimerTest, TheGuardHoldsOneMillisecondAndPutsTheOldValueBack) {
    std::ofstream(Timer()) << "8\n";
    {
        LowLatencyGuard guard(byId);
        EXPECT_EQ(guard.outcome(), LowLatencyGuard::Outcome::Lowered);
        EXPECT_EQ(guard.previous(), 8);
        EXPECT_EQ(Content(Timer()), "1");
        EXPECT_TRUE(guard.Note().empty());
    }
    EXPECT_EQ(Content(Timer()), "8");
}

TEST_F(LatencyTimerTest, ATimerAtOneMillisecondIsLeftAlone) {
    std::ofstream(Timer()) << "1\n";
    const auto written = fs::last_write_time(Timer());
    {
        LowLatencyGuard guard("/dev/ttyUSB0");
        EXPECT_EQ(guard.outcome(), LowLatencyGuard::Outcome::AlreadyLow);
    }
    EXPECT_EQ(Content(Timer()), "1");
    EXPECT_EQ(fs::last_write_time(Timer()), written);
}

TEST_F(LatencyTimerTest, PortsWithoutATimerAreNotTouched) {
    LowLatencyGuard guard("/dev/ttyUSB1");
    EXPECT_EQ(guard.outcome(), LowLatencyGuard::Outcome::NoTimer);
    EXPECT_TRUE(guard.Note().empty());
}

TEST_F(LatencyTimerTest, ATimerTheUserMayNotChangeStaysAndTheNoteSaysWhatItCosts) {
    fs::permissions(Timer(),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read,
                    fs::perm_options::replace);
    if (::geteuid() != 0)
        fs::permissions(Timer(), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_TRUE(HoldsAsUnprivileged([] {
        const std::optional<LatencyTimer> timer = PortLatencyTimer("/dev/ttyUSB0");
        if (!timer || timer->writable)
            return false;
        LowLatencyGuard guard("/dev/ttyUSB0");
        const std::string note = Utf16ToUtf8(guard.Note());
        return guard.outcome() == LowLatencyGuard::Outcome::NotWritable &&
               note.find("16 ms") != std::string::npos &&
               note.find("about 0.85 of the line rate instead of 0.54") != std::string::npos &&
               note.find("60-zoptra-ftdi-latency.rules") != std::string::npos;
    }));
    EXPECT_EQ(Content(Timer()), "16");
}

TEST_F(LatencyTimerTest, GarbageInTheAttributeIsNoTimer) {
    for (const char* text : {"", "abc\n", "0\n", "256\n", "99999999\n"}) {
        std::ofstream(Timer()) << text;
        EXPECT_FALSE(PortLatencyTimer("/dev/ttyUSB0").has_value()) << text;
        LowLatencyGuard guard("/dev/ttyUSB0");
        EXPECT_EQ(guard.outcome(), LowLatencyGuard::Outcome::NoTimer) << text;
    }
}

// A link in the attribute's place (planted in a tree the caller chose) is neither read nor
// written: as root the guard would otherwise cut the file it points to down to a number.
TEST_F(LatencyTimerTest, ALinkInPlaceOfTheAttributeIsNeitherReadNorWritten) {
    const fs::path victim = root / "root-only.conf";
    std::ofstream(victim) << "16\nsettings of the root user\n";
    fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    fs::remove(Timer());
    fs::create_symlink(victim, Timer());
    EXPECT_FALSE(PortLatencyTimer("/dev/ttyUSB0").has_value());
    {
        LowLatencyGuard guard("/dev/ttyUSB0");
        EXPECT_EQ(guard.outcome(), LowLatencyGuard::Outcome::NoTimer);
    }
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "16\nsettings of the root user\n");
}

}  // namespace
}  // namespace zoptra

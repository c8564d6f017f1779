// The remembered speeds on Windows (Windows build, under wine): kept in %LOCALAPPDATA%\Zoptra
// by the COM name, however it was written, under a lock that another run may hold.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "comm/SpeedMemory.h"
#include "comm/SpeedMemoryLock.h"
#include "core/Clock.h"
#include "tests/core/ScopedEnvironment.h"
#include "tests/core/TempDir.h"

namespace zoptra {
namespace {

using testing_support::ReadAll;
using testing_support::TempDir;

class SpeedMemoryWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        env_.Set("LOCALAPPDATA", "");
        ASSERT_EQ(::_wputenv_s(L"LOCALAPPDATA", local_.c_str()), 0);
    }

    TempDir dir_;
    // A profile folder beyond ASCII, as a user named in Chinese has.
    const std::filesystem::path local_ = dir_.path() / L"张三 Local";
    EnvironmentChanges env_;
};

TEST_F(SpeedMemoryWindows, KeptInLocalAppDataByTheComNameInCapitals) {
    EXPECT_EQ(SpeedMemoryFile(), local_ / L"Zoptra" / L"port-speeds.json");
    EXPECT_EQ(SpeedMemoryKey("com3"), "COM3");
    EXPECT_EQ(SpeedMemoryKey("\\\\.\\COM12"), "COM12");
    RememberSpeed("com3", 57600);
    EXPECT_NE(ReadAll(SpeedMemoryFile()).find("\"COM3\": 57600"), std::string::npos)
        << ReadAll(SpeedMemoryFile());
    EXPECT_EQ(RememberedSpeed("\\\\.\\COM3"), 57600);
    EXPECT_EQ(RememberedSpeed("COM4"), std::nullopt);
}

// Another run that holds the lock for good (stopped, say) costs a bounded wait and this one
// speed, nothing else.
TEST_F(SpeedMemoryWindows, ALockHeldElsewhereIsWaitedForAWhileThenTheSpeedIsNotRemembered) {
    RememberSpeed("COM3", 9600);
    std::filesystem::path lockPath = SpeedMemoryFile();
    lockPath += L".lock";
    const HANDLE held = ::CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    OVERLAPPED whole{};
    ASSERT_TRUE(
        ::LockFileEx(held, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole));
    ManualClock clock;
    {
        const ScopedClock quick(clock);
        RememberSpeed("COM4", 19200);
    }
    EXPECT_EQ(RememberedSpeed("COM4"), std::nullopt);
    const auto waited = clock.Now().time_since_epoch();
    EXPECT_GE(waited, kSpeedMemoryPatience);
    EXPECT_LE(waited, kSpeedMemoryPatience + std::chrono::seconds(1));
    ::CloseHandle(held);
    RememberSpeed("COM4", 19200);
    EXPECT_EQ(RememberedSpeed("COM4"), 19200);
    EXPECT_EQ(RememberedSpeed("COM3"), 9600);
}

}  // namespace
}  // namespace zoptra

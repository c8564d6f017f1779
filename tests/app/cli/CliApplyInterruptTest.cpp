// SIGINT, SIGTERM or SIGHUP while apply sends its settings: the setting in progress is finished,
// no further one is sent, the report says what went in, the run ends with status 1 and
// "interrupted", and the display answers the very next run.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <QThread>
#include <csignal>
#include <fstream>
#include <string>

#include "core/SettingsJson.h"
#include "tests/app/cli/CliTestSupport.h"

namespace zoptra::cli::testing {
namespace {

using namespace std::string_literals;

struct ApplySignalCase {
    int signal;
    const char* signalName;
};

class ApplyInterrupted : public ::testing::TestWithParam<ApplySignalCase> {};

TEST_P(ApplyInterrupted, StopsAfterTheSettingInProgress) {
    EnsureCoreApplication();
    const ApplySignalCase& c = GetParam();
    auto display = StartDisplay("TQ410-MK", 9600);
    TDisplayInfo wanted = display->Settings();
    wanted.tp_font_rgb_565 = 0x07E0;
    const std::string file = (TempFolder() / "interrupted.ini").string();
    std::ofstream(file, std::ios::binary) << SettingsFileBytes(wanted);
    const std::string name = "apply-"s + c.signalName;
    const pid_t pid = SpawnCli({"--json", "-p", display->PortPath(), "apply", file},
                               OpenForOutput(name), OpenForOutput(name + ".err"));
    // The sweep's identify, the brightness and the first colour command have reached the
    // display: the run is in the middle of its settings (polled; the guard only ends a hang).
    bool midApply = false;
    for (int i = 0; i < 3000 && !midApply; ++i) {
        midApply = display->Counters().bytesIn >= 4 + 4 + 6;
        if (!midApply) {
            QThread::msleep(2);
        }
    }
    ASSERT_TRUE(midApply) << "apply did not begin";
    ASSERT_EQ(kill(pid, c.signal), 0);
    EXPECT_EQ(WaitExit(pid), 1);
    const std::string err = ReadTestFile(name + ".err");
    EXPECT_TRUE(Contains(err, "zoptra-cli: "s + c.signalName + ": stopping after the ")) << err;
    EXPECT_TRUE(Contains(err, "zoptra-cli: interrupted by "s + c.signalName)) << err;

    std::ifstream in((TempFolder() / name).string());
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        last = line;
    }
    const auto result = nlohmann::json::parse(last, nullptr, false);
    ASSERT_FALSE(result.is_discarded()) << last;
    ASSERT_EQ(result.value("type", ""), "result") << last;
    EXPECT_EQ(result["exit"], 1);
    EXPECT_EQ(result.value("interrupted", ""), c.signalName);
    ASSERT_TRUE(result.contains("lines")) << last;
    EXPECT_GE(result["succeeded"].get<int>(), 1) << last;
    EXPECT_LT(result["lines"].size(), 14u) << last;
    EXPECT_EQ(result["failed"], 0) << last;

    // Nothing half sent: the next run finds the display at once, at the speed tried first.
    const CliRun identify = RunCliInProcess({"-p", display->PortPath(), "-b", "9600", "identify"});
    EXPECT_EQ(identify.status, 0) << identify.err;
    EXPECT_TRUE(Contains(identify.out, "Connected to TQ410-MK!")) << identify.out;
}

INSTANTIATE_TEST_SUITE_P(Signals, ApplyInterrupted,
                         ::testing::Values(ApplySignalCase{SIGINT, "SIGINT"},
                                           ApplySignalCase{SIGTERM, "SIGTERM"},
                                           ApplySignalCase{SIGHUP, "SIGHUP"}),
                         [](const auto& test) { return std::string(test.param.signalName); });

}  // namespace
}  // namespace zoptra::cli::testing

// "apply --changed-only": the display's settings are read first and only the commands whose
// values differ are sent; the others are reported as skipped.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/SettingsJson.h"
#include "tests/app/cli/CliTestSupport.h"

namespace zoptra::cli::testing {
namespace {

class CliChangedOnly : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    std::string File(const TDisplayInfo& info) {
        const std::string path = (TempFolder() / "changed.ini").string();
        std::ofstream(path, std::ios::binary) << SettingsFileBytes(info);
        return path;
    }

    static std::string Line(const std::string& label, const std::string& word) {
        return label + std::string(30 - label.size(), ' ') + word + " \r\n";
    }
};

TEST_F(CliChangedOnly, SendsOnlyWhatDiffers) {
    QuickClock clock;
    ScopedClock quick(clock);
    auto display = StartDisplay("TQ410-MK", 19200);
    clock.Follow(*display);
    TDisplayInfo wanted = display->Settings();
    wanted.tp_font_rgb_565 = 0x07E0;
    wanted.line_mode = 2;
    wanted.wel_mess1 = "TILL 7              ";
    const std::string file = File(wanted);
    const CliRun run =
        RunCliInProcess({"--json", "-p", display->PortPath(), "apply", "--changed-only", file});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const nlohmann::json result = run.JsonLines().back();
    EXPECT_EQ(result["skipped"], 10);
    EXPECT_EQ(result["succeeded"], 4);  // brightness, whose level the answer does not hold
    EXPECT_EQ(result["failed"], 0);
    const std::string report = run.JsonLines()[run.JsonLines().size() - 2]["text"];
    EXPECT_TRUE(Contains(report, Line("Brightness adjustment :", "Success"))) << report;
    EXPECT_TRUE(Contains(report, Line("Header TextColor :", "Success"))) << report;
    EXPECT_TRUE(Contains(report, Line("Header BackgroudColor :", "Skipped"))) << report;
    EXPECT_TRUE(Contains(report, Line("Main Mode :", "Success"))) << report;
    EXPECT_TRUE(Contains(report, Line("Line1 Setting :", "Success"))) << report;
    EXPECT_TRUE(Contains(report, Line("CodePage Setting :", "Skipped"))) << report;

    ASSERT_TRUE(display->WaitQuiet());
    EXPECT_EQ(display->Settings().tp_font_rgb_565, 0x07E0);
    EXPECT_EQ(display->Settings().line_mode, 2);
    // What was sent leaves the display as a full apply would.
    const CliRun diff = RunCliInProcess({"-p", display->PortPath(), "diff", file});
    EXPECT_EQ(diff.status, 0) << diff.out;
}

// The configuration answer comes in pieces too slowly to be read: nothing is known to be held,
// so every command is sent.
TEST_F(CliChangedOnly, UnreadableSettingsSendEverything) {
    QuickClock clock;  // the fourteen commands' pauses, not the slow answer, pass quickly
    ScopedClock quick(clock);
    DisplayFaults faults;
    faults.splitPieceBytes = 10;  // whole short answers, a configuration in 50 pieces
    auto display = StartDisplay("TQ410-MK", 9600, faults);
    const std::string file = File(display->Settings());
    const CliRun run =
        RunCliInProcess({"--json", "-p", display->PortPath(), "apply", "--changed-only", file});
    EXPECT_TRUE(Contains(run.err, "Get configuration: Time out !: every setting is sent"))
        << run.err;
    const nlohmann::json result = run.JsonLines().back();
    EXPECT_EQ(result["skipped"], 0);
    EXPECT_EQ(result["succeeded"], 14);
}

}  // namespace
}  // namespace zoptra::cli::testing

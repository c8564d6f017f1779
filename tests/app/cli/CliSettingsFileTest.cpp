// Settings files that the display cannot take as they stand (control characters, texts longer
// than their field, numbers out of range) are refused by apply and diff before anything is
// sent; a file get-settings wrote from any model applies back to it.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "core/Clock.h"
#include "core/SettingsJson.h"
#include "tests/app/cli/CliTestSupport.h"
#include "tools/vdisplay/DisplaySimulator.h"

namespace zoptra::cli::testing {
namespace {

std::string WriteSettings(const std::string& name, const std::string& bytes) {
    const std::string path = (TempFolder() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

struct RefusedCase {
    const char* name;
    std::string json;
    std::vector<std::string> errors;  // one line each, after "zoptra-cli: FILE: "
};

class RefusedSettingsFile : public ::testing::TestWithParam<RefusedCase> {
  protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
};

TEST_P(RefusedSettingsFile, NamesEachMemberAndSendsNothing) {
    const RefusedCase& c = GetParam();
    auto display = StartDisplay("TQ410-MK", 9600);
    const std::string file = WriteSettings(std::string(c.name) + ".ini", c.json);
    for (const char* command : {"apply", "diff"}) {
        const CliRun run = RunCliInProcess({"-p", display->PortPath(), command, file});
        EXPECT_EQ(run.status, 2) << command << ": " << run.err << run.out;
        for (const std::string& error : c.errors) {
            EXPECT_TRUE(Contains(run.err, "zoptra-cli: " + file + ": " + error + "\n"))
                << command << ": " << run.err;
        }
        EXPECT_TRUE(Contains(run.err, "the display cannot take; nothing was sent\n")) << run.err;
        const auto lines =
            static_cast<std::size_t>(std::count(run.err.begin(), run.err.end(), '\n'));
        EXPECT_EQ(lines, c.errors.size() + 1) << run.err;
    }
    const CliRun json = RunCliInProcess({"--json", "-p", display->PortPath(), "apply", file});
    const nlohmann::json result = json.JsonLines().back();
    EXPECT_EQ(result["exit"], 2);
    ASSERT_TRUE(result.contains("problems")) << result.dump();
    ASSERT_EQ(result["problems"].size(), c.errors.size()) << result.dump();
    EXPECT_EQ(result["problems"][0]["text"], c.errors[0]);
    ASSERT_TRUE(display->WaitQuiet());
    EXPECT_EQ(display->Counters().bytesIn, 0u);
}

std::string Long(std::size_t length) {
    return std::string(length, 'x');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSettingsFile,
    ::testing::Values(
        // 00 ends the welcome command and 02 07 15 would reset the display to its factory
        // settings.
        RefusedCase{"WelcomeLineWithACommand",
                    R"({"wel_mess1": "AB\u0000\u0002\u0007\u0015''"})",
                    {"wel_mess1 holds the control character 0x00 at position 3 (the display "
                     "would take it as a command)"}},
        RefusedCase{"MainTextWithAnEscape",
                    R"({"main_str": "TOTAL\u001b[2J"})",
                    {"main_str holds the control character 0x1B at position 6 (the display "
                     "would take it as a command)"}},
        RefusedCase{"WelcomeLineOf5000",
                    R"({"wel_mess1": ")" + Long(5000) + "\"}",
                    {"wel_mess1 is 5000 characters long, longer than its field of 20"}},
        RefusedCase{"ColourAbove16Bits",
                    R"({"font_Foreground_color": 70000})",
                    {"font_Foreground_color is 70000, out of its range 0 to 65535"}},
        RefusedCase{"NegativeColour",
                    R"({"font_Foreground_color": -1})",
                    {"font_Foreground_color is -1, out of its range 0 to 65535"}},
        RefusedCase{"CharacterSetAbove8Bits",
                    R"({"Char_No": 70000})",
                    {"Char_No is 70000, out of its range 0 to 255"}},
        RefusedCase{"BacklightCode",
                    R"({"back_light": 99})",
                    {"back_light is 99, out of its range 1 to 6"}},
        RefusedCase{"EveryProblemNamed",
                    R"({"lun_time": 0, "wel_mess2": ")" + Long(61) + R"(", "pic_reg": 70000})",
                    {"lun_time is 0, out of its range 1 to 10",
                     "wel_mess2 is 61 characters long, longer than its field of 60",
                     "pic_reg is 70000, out of its range 0 to 1023"}}),
    [](const auto& test) { return std::string(test.param.name); });

// What a display of each model holds, saved by get-settings, applies back with every setting
// sent and compares equal.
class SavedSettingsApplyBack : public ::testing::TestWithParam<std::string_view> {
  protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
};

TEST_P(SavedSettingsApplyBack, ToTheDisplayTheyCameFrom) {
    QuickClock clock;
    ScopedClock quick(clock);
    TDisplayInfo held = FactoryDisplaySettings();
    held.wel_mess1 = "HI";  // shorter than its field, as a display may hold it
    held.wel_mess2 = std::string(60, 'W');
    held.main_str = std::string(80, 'M');
    held.back_light = 2;  // read back as 100 %, saved as the code of 100 %
    held.pic_reg = 0x0201;
    held.into_lun_bo = 120;
    held.lun_time = 10;
    held.line_mode = 2;
    held.tp_mode = kTitleShowsPicture;
    DeriveReadFields(held);
    auto display = StartDisplay(std::string(GetParam()), 38400, {}, 14, held);
    clock.Follow(*display);
    const std::string file = (TempFolder() / (std::string(GetParam()) + ".ini")).string();
    const CliRun saved = RunCliInProcess({"-p", display->PortPath(), "get-settings", "-o", file});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const CliRun applied = RunCliInProcess({"-p", display->PortPath(), "apply", file});
    EXPECT_EQ(applied.status, 0) << applied.err << applied.out;
    EXPECT_FALSE(Contains(applied.out, "Failed")) << applied.out;
    const CliRun diff = RunCliInProcess({"-p", display->PortPath(), "diff", file});
    EXPECT_EQ(diff.status, 0) << diff.err << diff.out;
}

INSTANTIATE_TEST_SUITE_P(Models, SavedSettingsApplyBack, ::testing::ValuesIn(kVirtualModelNames),
                         [](const auto& test) {
                             std::string name(test.param);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace zoptra::cli::testing

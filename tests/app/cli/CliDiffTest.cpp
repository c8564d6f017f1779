// "diff": the members where the display and a settings file differ, in the file's units, and
// the exit status that tells equal, different, a bad file and no display apart.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/SettingsForm.h"
#include "core/SettingsJson.h"
#include "tests/app/cli/CliTestSupport.h"

namespace zoptra::cli::testing {
namespace {

class CliDiff : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    void SetUp() override {
        display = StartDisplay("TQ410-MK", 9600);
        held = AsGathered(display->Settings());
    }

    std::string File(const TDisplayInfo& info, const std::string& name = "wanted.ini") {
        const std::string path = (TempFolder() / name).string();
        std::ofstream(path, std::ios::binary) << SettingsFileBytes(info);
        return path;
    }

    CliRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"-p", display->PortPath()});
        return RunCliInProcess(args);
    }

    std::unique_ptr<VirtualDisplay> display;
    TDisplayInfo held;
};

TEST_F(CliDiff, AFileSavedFromTheDisplayEqualsIt) {
    const std::string file = (TempFolder() / "saved.ini").string();
    ASSERT_EQ(Run({"get-settings", "-o", file}).status, 0);
    const CliRun run = Run({"diff", file});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "the display holds the settings of " + file)) << run.out;
}

TEST_F(CliDiff, EachDifferingMemberInTheFilesUnits) {
    TDisplayInfo wanted = held;
    wanted.tp_font_rgb_565 = 0x07E0;
    wanted.wel_mess1 = "HELLO" + std::string(15, ' ');
    wanted.lun_time = 5;
    const CliRun run = Run({"diff", File(wanted)});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out,
              "wel_mess1: display \"*** TFT DISPLAY *** \", file \"HELLO               \"\n"
              "tp_font_rgb: display 65535, file 2016\n"
              "lun_time: display 1, file 5 (not sent by apply)\n");
}

TEST_F(CliDiff, JsonGivesOneObjectPerDifference) {
    TDisplayInfo wanted = held;
    wanted.back_light = 3;  // 100 %
    wanted.back_light_set = 4;
    wanted.tp_mode = 9;
    const auto lines = Run({"--json", "diff", File(wanted)}).JsonLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"type", "difference"},
                                        {"member", "back_light"},
                                        {"display", 5},
                                        {"file", 3},
                                        {"sent_by_apply", true}}));
    EXPECT_EQ(lines[1]["member"], "tp_mode");
    EXPECT_EQ(lines[2]["differences"], 2);
    EXPECT_EQ(lines[2]["exit"], 1);
}

// The file is read as Load Settings reads it: members it leaves out keep the defaults, and
// texts are compared padded to their fields, as apply would send them.
TEST_F(CliDiff, AShortFileIsComparedAsItWouldBeSent) {
    const std::string path = (TempFolder() / "short.ini").string();
    std::ofstream(path) << "{\"wel_mess1\": \"*** TFT DISPLAY ***\"}";
    const CliRun run = Run({"diff", path});
    EXPECT_EQ(run.status, 0) << run.out;
}

TEST_F(CliDiff, ABadFileSendsNothing) {
    const std::string path = (TempFolder() / "broken.ini").string();
    std::ofstream(path) << "{\"line_mode\": ";
    const CliRun run = Run({"diff", path});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, "Parsing failed!")) << run.err;
    ASSERT_TRUE(display->WaitQuiet());
    EXPECT_EQ(display->Counters().bytesIn, 0u);
}

TEST_F(CliDiff, NoSettingsFromTheDisplayIsNoDisplay) {
    const std::string file = File(held);
    struct Case {
        const char* name;
        DisplayFaults faults;
        std::vector<std::string> speed;
        const char* errPart;
    };
    DisplayFaults silent;
    silent.silent = true;
    DisplayFaults garbage;
    garbage.garbageBefore = "\x55\xAA";
    for (const Case& c : {Case{"Silent", silent, {}, "Not found Device"},
                          Case{"SilentAtAGivenSpeed", silent, {"-b", "9600"}, "Time out"},
                          Case{"Garbage", garbage, {"-b", "9600"}, "the display's settings"}}) {
        display->SetFaults(c.faults);
        std::vector<std::string> args = c.speed;
        args.insert(args.end(), {"diff", file});
        const CliRun run = Run(args);
        EXPECT_EQ(run.status, 3) << c.name;
        EXPECT_TRUE(Contains(run.err, c.errPart)) << c.name << ": " << run.err;
    }
}

}  // namespace
}  // namespace zoptra::cli::testing

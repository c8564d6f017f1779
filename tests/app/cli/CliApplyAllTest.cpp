// apply and diff agree: diff judges what apply sends and lists the members apply leaves out
// apart ("not sent by apply"); apply --all sends those too (main text, picture show, command
// set, the speed last, the display then found at it) and diff --all judges every member.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/Clock.h"
#include "core/SettingsForm.h"
#include "core/SettingsJson.h"
#include "tests/app/cli/CliTestSupport.h"

namespace zoptra::cli::testing {
namespace {

class ApplyAll : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    void SetUp() override {
        display = StartDisplay("TQ410-MK", 19200);
        clock.Follow(*display);
        held = AsGathered(display->Settings());
    }

    std::string File(const TDisplayInfo& info) {
        const std::string path = (TempFolder() / "wanted.ini").string();
        std::ofstream(path, std::ios::binary) << SettingsFileBytes(info);
        return path;
    }

    CliRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"-p", display->PortPath()});
        return RunCliInProcess(args);
    }

    QuickClock clock;
    ScopedClock quick{clock};
    std::unique_ptr<VirtualDisplay> display;
    TDisplayInfo held;
};

struct LeftOutCase {
    const char* name;
    void (*change)(TDisplayInfo&);
    const char* member;
};

class MemberApplyLeavesOut : public ApplyAll, public ::testing::WithParamInterface<LeftOutCase> {};

TEST_P(MemberApplyLeavesOut, DiffListsItApartAndApplyAllSendsIt) {
    TDisplayInfo wanted = held;
    GetParam().change(wanted);
    const std::string file = File(wanted);
    const std::string member = GetParam().member;

    const CliRun diff = Run({"--json", "diff", file});
    EXPECT_EQ(diff.status, 0) << diff.out;
    const nlohmann::json result = diff.JsonLines().back();
    EXPECT_EQ(result["differences"], 0) << result.dump();
    ASSERT_TRUE(result.contains("not_sent_by_apply")) << result.dump();
    EXPECT_EQ(result["not_sent_by_apply"], nlohmann::json::array({member})) << result.dump();
    const nlohmann::json difference = diff.JsonLines().front();
    EXPECT_EQ(difference["member"], member);
    EXPECT_EQ(difference["sent_by_apply"], false);
    const CliRun plain = Run({"diff", file});
    EXPECT_TRUE(Contains(plain.out, member + ": display ")) << plain.out;
    EXPECT_TRUE(Contains(plain.out, " (not sent by apply)\n")) << plain.out;
    EXPECT_EQ(Run({"diff", "--all", file}).status, 1);

    // What apply sends leaves diff's verdict as it was; apply --all ends every difference.
    const CliRun applied = Run({"apply", file});
    ASSERT_EQ(applied.status, 0) << applied.err << applied.out;
    EXPECT_EQ(Run({"diff", file}).status, 0);
    EXPECT_EQ(Run({"diff", "--all", file}).status, 1);
    const CliRun all = Run({"apply", "--all", file});
    ASSERT_EQ(all.status, 0) << all.err << all.out;
    EXPECT_FALSE(Contains(all.out, "Failed")) << all.out;
    const CliRun after = Run({"diff", "--all", file});
    EXPECT_EQ(after.status, 0) << after.out << after.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemberApplyLeavesOut,
    ::testing::Values(
        LeftOutCase{"MainText", [](TDisplayInfo& i) { i.main_str = std::string(80, 'M'); },
                    "main_str"},
        LeftOutCase{"PictureShow", [](TDisplayInfo& i) { i.pic_reg = 0x0201; }, "pic_reg"},
        LeftOutCase{"StandbyTime", [](TDisplayInfo& i) { i.into_lun_bo = 30; }, "into_lun_bo"},
        LeftOutCase{"PlayInterval", [](TDisplayInfo& i) { i.lun_time = 5; }, "lun_time"},
        LeftOutCase{"CommandSet", [](TDisplayInfo& i) { i.Comm_No = 1; }, "Comm_No"},
        LeftOutCase{"Speed", [](TDisplayInfo& i) { i.Baud_Rate = 2; }, "Baud_Rate"}),
    [](const auto& test) { return std::string(test.param.name); });

// The fleet's loop: apply --all --changed-only until nothing is left to send. The speed goes
// last, the display is found at it, and the second run sends only the brightness.
TEST_F(ApplyAll, ConvergesAtTheFilesSpeedAndThenSendsNothing) {
    TDisplayInfo wanted = held;
    wanted.tp_font_rgb_565 = 0x07E0;
    wanted.main_str = std::string(80, 'M');
    wanted.pic_reg = 0x0003;
    wanted.into_lun_bo = 30;
    wanted.lun_time = 5;
    wanted.Comm_No = 1;
    wanted.Baud_Rate = 4;  // 115200
    const std::string file = File(wanted);
    const CliRun first = Run({"--json", "apply", "--all", "--changed-only", file});
    ASSERT_EQ(first.status, 0) << first.err << first.out;
    const nlohmann::json result = first.JsonLines().back();
    EXPECT_EQ(result["baud"], 115200);
    EXPECT_EQ(result["failed"], 0);
    const std::string last = result["lines"].back();
    EXPECT_EQ(last.rfind("Baud Rate :", 0), 0u) << result.dump();
    EXPECT_TRUE(Contains(last, "Success")) << last;
    ASSERT_TRUE(display->WaitQuiet());
    const TDisplayInfo got = display->Settings();
    EXPECT_EQ(got.Baud_Rate, 4);
    EXPECT_EQ(got.main_str, wanted.main_str);
    EXPECT_EQ(got.pic_reg, 0x0003);
    EXPECT_EQ(got.into_lun_bo, 30);
    EXPECT_EQ(got.lun_time, 5);
    EXPECT_EQ(got.Comm_No, 1);
    EXPECT_EQ(got.tp_font_rgb_565, 0x07E0);

    EXPECT_EQ(Run({"-b", "115200", "identify"}).status, 0);
    const CliRun second = Run({"--json", "apply", "--all", "--changed-only", file});
    ASSERT_EQ(second.status, 0) << second.err << second.out;
    const nlohmann::json again = second.JsonLines().back();
    EXPECT_EQ(again["succeeded"], 1) << again.dump();  // the brightness, always sent
    EXPECT_EQ(again["skipped"], again["lines"].size() - 1) << again.dump();
    EXPECT_EQ(Run({"diff", "--all", file}).status, 0);
}

TEST_F(ApplyAll, ACommandSetInNoRowIsRefusedBeforeAnythingIsSent) {
    TDisplayInfo wanted = held;
    wanted.Comm_No = 77;
    const CliRun run = Run({"apply", "--all", File(wanted)});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_TRUE(Contains(run.err, "Comm_No is 77, no command set of the list")) << run.err;
    ASSERT_TRUE(display->WaitQuiet());
    EXPECT_EQ(display->Counters().bytesIn, 0u);
}

}  // namespace
}  // namespace zoptra::cli::testing

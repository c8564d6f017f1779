// "line-check": identify exchanges at the display's speed, counted as answered, lost or garbled,
// with the round trips and the verdict line.

#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <string>
#include <thread>

#include "tests/app/cli/CliTestSupport.h"

namespace zoptra::cli::testing {
namespace {

class CliLineCheck : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    CliRun Run(const VirtualDisplay& display, std::vector<std::string> args) {
        args.insert(args.begin(), {"-p", display.PortPath()});
        return RunCliInProcess(args);
    }
};

TEST_F(CliLineCheck, AHealthyLineAnswersEveryExchange) {
    auto display = StartDisplay("TQ630-MK", 38400);
    const CliRun run = Run(*display, {"line-check", "--count", "4"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "answered: 4\nlost: 0\ngarbled: 0\n")) << run.out;
    // A pty has no latency timer, so no line about one.
    EXPECT_FALSE(Contains(run.out, "latency")) << run.out;
    const std::regex verdict(
        "38400 baud: 4/4 answered, round trip 1[0-9][0-9] ms median, "
        "1[0-9][0-9] ms max\n$");
    EXPECT_TRUE(std::regex_search(run.out, verdict)) << run.out;
}

TEST_F(CliLineCheck, JsonHasEveryExchangeAndTheCounts) {
    auto display = StartDisplay("TQ410-MK", 9600);
    const auto lines = Run(*display, {"--json", "line-check", "--count", "3"}).JsonLines();
    ASSERT_GE(lines.size(), 4u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(lines[k]["type"], "exchange");
        EXPECT_EQ(lines[k]["number"], k + 1);
        EXPECT_EQ(lines[k]["outcome"], "answered");
        EXPECT_GE(lines[k]["round_trip_ms"].get<double>(), 100.0);
    }
    const nlohmann::json& result = lines.back();
    EXPECT_EQ(result["command"], "line-check");
    EXPECT_EQ(result["answered"], 3);
    EXPECT_EQ(result["lost"], 0);
    EXPECT_EQ(result["baud"], 9600);
    EXPECT_TRUE(result["latency_timer_ms"].is_null());
    EXPECT_LE(result["median_ms"].get<double>(), result["max_ms"].get<double>());
}

// Garbage before every answer: no sweep finds the display, yet line-check finds the speed at
// which it sends bytes and counts every answer as garbled.
TEST_F(CliLineCheck, AGarbageDisplayGivesGarbledReplies) {
    DisplayFaults faults;
    faults.garbageBefore = "\x55\xAA\x00\xFF";
    auto display = StartDisplay("TQ410-MK", 19200, faults);
    const CliRun run = Run(*display, {"line-check", "--count", "3"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Contains(run.out, "19200 baud: 0/3 answered, 3 garbled\n")) << run.out;
}

TEST_F(CliLineCheck, ADisplayThatFallsSilentLosesTheRest) {
    auto display = StartDisplay("TQ410-MK", 9600);
    // The sweep's identify and two of the check's: then the display stops answering.
    std::atomic<bool> done{false};
    std::thread silencer([&] {
        while (!done && display->Counters().bytesIn < 3 * 4) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        DisplayFaults silent;
        silent.silent = true;
        display->SetFaults(silent);
    });
    const CliRun run = Run(*display, {"--json", "line-check", "--count", "6"});
    done = true;
    silencer.join();
    EXPECT_EQ(run.status, 1) << run.err;
    const nlohmann::json result = run.JsonLines().back();
    EXPECT_GE(result["answered"].get<int>(), 2);
    EXPECT_GE(result["lost"].get<int>(), 2);
    EXPECT_EQ(result["answered"].get<int>() + result["lost"].get<int>(), 6);
    EXPECT_TRUE(Contains(result["verdict"].get<std::string>(), " lost")) << result;
}

TEST_F(CliLineCheck, NoDisplayAndBadCounts) {
    DisplayFaults faults;
    faults.silent = true;
    auto display = StartDisplay("TQ410-MK", 9600, faults);
    const CliRun silent = Run(*display, {"-b", "9600", "line-check", "--count", "2"});
    EXPECT_EQ(silent.status, 3);
    EXPECT_TRUE(Contains(silent.err, "Not found Device : Time out !")) << silent.err;
    for (const char* count : {"0", "1001", "x"}) {
        const CliRun bad = Run(*display, {"line-check", "--count", count});
        EXPECT_EQ(bad.status, 2) << count;
        EXPECT_TRUE(Contains(bad.err, "--count")) << bad.err;
    }
}

// Every answer is judged against the limits the tool's own exchanges hold the display to (the
// first bytes within 100 ms of the request, the last within 186.4 ms): a display that answers
// every exchange, but late, is no healthy line.
struct LateCase {
    const char* name;
    int lateMs;
    unsigned baud;
    int status;
    int late;  // of 3
};

class LateAnswers : public CliLineCheck, public ::testing::WithParamInterface<LateCase> {};

TEST_P(LateAnswers, CountAsTooLateWithAdvice) {
    const LateCase& c = GetParam();
    DisplayFaults faults;
    faults.lateMs = c.lateMs;
    auto display = StartDisplay("TQ410-MK", c.baud, faults);
    const CliRun run = Run(*display, {"--json", "line-check", "--count", "3"});
    EXPECT_EQ(run.status, c.status) << run.err;
    const nlohmann::json result = run.JsonLines().back();
    EXPECT_EQ(result["answered"], 3) << result;
    EXPECT_EQ(result.value("late", -1), c.late) << result;
    const std::string verdict = result["verdict"];
    EXPECT_EQ(Contains(verdict, ", 3 too late"), c.late == 3) << verdict;
    EXPECT_EQ(Contains(run.err, "later than the display protocol allows"), c.late > 0) << run.err;
    for (const auto& line : run.JsonLines()) {
        if (line["type"] == "exchange") {
            EXPECT_EQ(line.value("in_time", c.late != 0), c.late == 0) << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LateAnswers,
    ::testing::Values(LateCase{"Prompt", 0, 9600, 0, 0},
                      LateCase{"WithinTheLimits", 40, 38400, 0, 0},
                      // Found by the sweep, but after the probe's read: settings would fail.
                      LateCase{"AfterTheProbesRead", 150, 9600, 1, 3},
                      LateCase{"AfterTheProbesReadAtAHighSpeed", 120, 115200, 1, 3}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zoptra::cli::testing

// How "All Download" judges its fourteen commands: an echoed command by its echo, a command
// without a reply by the wait for the display that follows it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DisplayInfo.h"
#include "engine/AllDownload.h"
#include "tests/engine/EngineFakes.h"

namespace zoptra::testing {
namespace {

constexpr std::size_t kCommands = 14;
constexpr std::size_t kWaits = 13;  // every command but "InterChar" is followed by one
const Status kNoAnswer = Status::Fail(u"No answer");

struct VerdictCase {
    const char* name;
    std::vector<Status> settingResults;  // the command's own word, in order
    std::vector<Status> waitResults;     // the waits after the commands, in order
    std::string expected;                // S or F per report line
};

std::vector<Status> AllBut(std::size_t count, std::size_t failing) {
    std::vector<Status> results(count, Status::Ok());
    results[failing] = kNoAnswer;
    return results;
}

class AllDownloadVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(AllDownloadVerdict, EachLineSaysWhatTheDisplayDid) {
    const VerdictCase& c = GetParam();
    ScriptedLine line;
    line.settingResults = c.settingResults;
    line.waitDeviceResults = c.waitResults;
    RecordingHost host;
    const AllDownloadReport report =
        RunAllDownload(AllDownloadCommands(TDisplayInfo{}), line, host);

    ASSERT_EQ(report.lines.size(), kCommands);
    std::string words;
    for (const std::u16string& reportLine : report.lines) {
        words += reportLine.substr(30) == u"Success " ? 'S' : 'F';
    }
    EXPECT_EQ(words, c.expected);
    EXPECT_EQ(report.anyFailed, c.expected.find('F') != std::string::npos);
    EXPECT_EQ(report.icon, report.anyFailed ? MsgIcon::Warning : MsgIcon::Information);
    // Whatever the answers, every command is sent and every wait is made, in their order.
    std::vector<std::string> expectedEvents;
    for (std::size_t i = 0; i < kCommands; ++i) {
        expectedEvents.push_back("setting");
        if (i != 12) {
            expectedEvents.push_back("probe and close");
        }
    }
    EXPECT_EQ(line.Events(), expectedEvents);
}

// Line order: brightness, header text/back/mode, main text/back/mode, footer text/back,
// welcome line 1/2/scroll, inter-character set, code page. Lines 1 to 8 are echoed.
INSTANTIATE_TEST_SUITE_P(
    Answers, AllDownloadVerdict,
    ::testing::Values(
        VerdictCase{"EverythingAnswered", {}, {}, "SSSSSSSSSSSSSS"},
        VerdictCase{"NoWaitAnswered", {}, std::vector<Status>(kWaits, kNoAnswer), "FSSSSSSSSFFFFF"},
        VerdictCase{"BrightnessNotWritten", AllBut(kCommands, 0), {}, "FSSSSSSSSSSSSS"},
        VerdictCase{"AnEchoMissing", AllBut(kCommands, 2), {}, "SSFSSSSSSSSSSS"},
        // An echoed command stands on its echo even when the display misses the wait after it.
        VerdictCase{"WaitAfterAnEchoMissed", {}, AllBut(kWaits, 1), "SSSSSSSSSSSSSS"},
        VerdictCase{"WaitAfterLine2Missed", {}, AllBut(kWaits, 10), "SSSSSSSSSSFSSS"},
        // The inter-character set has no wait of its own: the one after the code page judges
        // both.
        VerdictCase{"LastWaitMissed", {}, AllBut(kWaits, 12), "SSSSSSSSSSSSFF"}),
    [](const ::testing::TestParamInfo<VerdictCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zoptra::testing

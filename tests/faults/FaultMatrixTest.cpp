// The fault matrix: every flow of the tool against a display that misbehaves in each way that
// applies to it. A row names the flow, the fault and what the operator must see; every row also
// checks what must hold whatever happened: no hang past the flow's limit, the port closed,
// the window enabled again and the job ended exactly once, the counts right, and no key in the
// protocol log.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/Hex.h"
#include "protocol/LcdPort.h"
#include "tests/faults/FlowRunners.h"

namespace zoptra::faults {
namespace {

using namespace std::chrono_literals;

enum class Fault {
    None,
    Silence,
    Late,
    Split,
    Garbage,
    WrongEcho,
    WrongCrc,
    WrongKeys,
    Stop,
    LineClosed,
    SplitPastLimit,
    UnknownModel,
    NoCrcReport,
};

const char* FaultName(Fault f) {
    switch (f) {
        case Fault::None:
            return "None";
        case Fault::Silence:
            return "Silence";
        case Fault::Late:
            return "Late";
        case Fault::Split:
            return "Split";
        case Fault::Garbage:
            return "Garbage";
        case Fault::WrongEcho:
            return "WrongEcho";
        case Fault::WrongCrc:
            return "WrongCrc";
        case Fault::WrongKeys:
            return "WrongKeys";
        case Fault::Stop:
            return "Stop";
        case Fault::LineClosed:
            return "LineClosed";
        case Fault::SplitPastLimit:
            return "SplitPastLimit";
        case Fault::UnknownModel:
            return "UnknownModel";
        case Fault::NoCrcReport:
            return "NoCrcReport";
    }
    return "?";
}

bool IsJob(Flow flow) {
    return flow == Flow::BlockDownload || flow == Flow::MakeFile || flow == Flow::Firmware ||
           flow == Flow::FirmwareFile;
}

// The display's switches for a fault. Answers come late by more than any limit of the polled
// exchanges (8640 ms); transfers are cut after their third block.
DisplayFaults SwitchesFor(Flow flow, Fault fault) {
    DisplayFaults f;
    switch (fault) {
        case Fault::None:
            break;
        case Fault::Silence:
            f.silent = true;
            break;
        case Fault::Late:
            f.lateMs = 9000;
            break;
        case Fault::Split:
            // The configuration answer is long: in small pieces 30 ms apart it would outlast
            // its limit (that is SplitPastLimit).
            f.splitPieceBytes = flow == Flow::ReadBack ? 64 : 3;
            break;
        case Fault::SplitPastLimit:
            f.splitPieceBytes = 3;
            break;
        case Fault::Garbage:
            // Before the answers of a polled exchange; between the frames of a transfer.
            if (IsJob(flow))
                f.garbageBetweenFrames = std::string("\x78\x79\x0D\x0A", 4);
            else
                f.garbageBefore = std::string("\x55\xAA\x00\xFF", 4);
            break;
        case Fault::WrongEcho:
            f.wrongEcho = true;
            break;
        case Fault::WrongCrc:
            f.wrongEndCrc = true;
            break;
        case Fault::WrongKeys:
            f.wrongKeys = true;
            break;
        case Fault::Stop:
            f.stopAfterBlock = 2;
            break;
        case Fault::LineClosed:
            f.closeLineAfterBlock = 2;
            break;
        case Fault::UnknownModel:
            f.unknownModelName = "TQ999-XX";
            break;
        case Fault::NoCrcReport:
            f.noCrcReport = true;
            break;
    }
    return f;
}

// How long a flow may take on the clock at most (its fixed waits and its longest limit).
std::chrono::milliseconds Bound(Flow flow) {
    switch (flow) {
        case Flow::Sweep:
            return 5 * (100ms + 87ms + 100ms) + 100ms;
        case Flow::SettingEcho:
            return 500ms + 1728ms + 200ms;
        case Flow::ReadBack:
            return 100ms + 1296ms + 100ms;
        case Flow::Authentication:
            return 300ms + 2592ms + 200ms;
        case Flow::QrPicture:
            return 1000ms + 1300ms + 500ms;
        default:
            return 0ms;  // jobs: bounded by the watchdog, on the real clock
    }
}

enum class End { Ok, Fails, JobDone, JobFailed, JobTimedOut, JobNotStarted };

struct Row {
    Flow flow;
    Fault fault;
    End end;
    std::u16string text;  // the message the operator sees (exactly)
    int succeeded = 0;    // jobs: "Done!" counts
    int failed = 0;
    std::u16string logLine;  // jobs: the item's log line, when one is due
};

Row R(Flow flow, Fault fault, End end, std::u16string text, int succeeded = 0, int failed = 0,
      std::u16string logLine = {}) {
    return Row{flow, fault, end, std::move(text), succeeded, failed, std::move(logLine)};
}

void PrintTo(const Row& row, std::ostream* os) {
    *os << FlowName(row.flow) << "/" << FaultName(row.fault);
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    return std::string(FlowName(info.param.flow)) + "_" + FaultName(info.param.fault);
}

const std::u16string kCheckTimeOut = u"Check failed : Time out !";
const std::u16string kCheckFailed = u"Check failed !";
const std::u16string kNotFound = u"Not found Device : Time out !";

const Row kRows[] = {
    // Connect: the display listens at 38400 only.
    R(Flow::Sweep, Fault::None, End::Ok, u"Connected to TQ410-MK!"),
    R(Flow::Sweep, Fault::Silence, End::Fails, kNotFound),
    R(Flow::Sweep, Fault::Late, End::Fails, kNotFound),
    R(Flow::Sweep, Fault::Split, End::Ok, u"Connected to TQ410-MK!"),
    R(Flow::Sweep, Fault::Garbage, End::Fails, kNotFound),
    R(Flow::Sweep, Fault::UnknownModel, End::Fails, kNotFound),

    R(Flow::SettingEcho, Fault::None, End::Ok, u"OK"),
    R(Flow::SettingEcho, Fault::Silence, End::Fails, u"Set TextColor Error : Time out !"),
    R(Flow::SettingEcho, Fault::Late, End::Fails, u"Set TextColor Error : Time out !"),
    R(Flow::SettingEcho, Fault::Split, End::Ok, u"OK"),
    R(Flow::SettingEcho, Fault::Garbage, End::Fails, u"Set TextColor Error!"),
    R(Flow::SettingEcho, Fault::WrongEcho, End::Fails, u"Set TextColor Error!"),

    R(Flow::ReadBack, Fault::None, End::Ok, u"OK"),
    R(Flow::ReadBack, Fault::Silence, End::Fails, u"Get configuration: Time out !"),
    R(Flow::ReadBack, Fault::Late, End::Fails, u"Get configuration: Time out !"),
    R(Flow::ReadBack, Fault::Split, End::Ok, u"OK"),
    R(Flow::ReadBack, Fault::SplitPastLimit, End::Fails, u"Get configuration: Time out !"),
    R(Flow::ReadBack, Fault::Garbage, End::Fails, u"Parsing failed!"),

    R(Flow::Authentication, Fault::None, End::Ok, u"OK"),
    R(Flow::Authentication, Fault::Silence, End::Fails, kCheckTimeOut),
    R(Flow::Authentication, Fault::Late, End::Fails, kCheckTimeOut),
    R(Flow::Authentication, Fault::Split, End::Ok, u"OK"),
    R(Flow::Authentication, Fault::Garbage, End::Fails, kCheckFailed),
    R(Flow::Authentication, Fault::WrongKeys, End::Fails, kCheckFailed),

    R(Flow::BlockDownload, Fault::None, End::JobDone, u"Done! [Succeed 1 / Failed 0]", 1, 0,
      u"CP850 [Succeed]"),
    R(Flow::BlockDownload, Fault::Silence, End::JobNotStarted, kCheckTimeOut),
    R(Flow::BlockDownload, Fault::Late, End::JobNotStarted, kCheckTimeOut),
    R(Flow::BlockDownload, Fault::Split, End::JobDone, u"Done! [Succeed 1 / Failed 0]", 1, 0,
      u"CP850 [Succeed]"),
    R(Flow::BlockDownload, Fault::Garbage, End::JobDone, u"Done! [Succeed 1 / Failed 0]", 1, 0,
      u"CP850 [Succeed]"),
    R(Flow::BlockDownload, Fault::WrongEcho, End::JobFailed, u"Download service setup failed !"),
    R(Flow::BlockDownload, Fault::WrongCrc, End::JobDone, u"Done! [Succeed 0 / Failed 1]", 0, 1,
      u"CP850 [Failed]:CRC check error"),
    R(Flow::BlockDownload, Fault::WrongKeys, End::JobNotStarted, kCheckFailed),
    R(Flow::BlockDownload, Fault::Stop, End::JobTimedOut, u"Time Out!"),
    R(Flow::BlockDownload, Fault::LineClosed, End::JobFailed, u"Serial port disconnected !"),

    R(Flow::MakeFile, Fault::None, End::JobDone, u"Done! [Succeed 1 / Failed 0]", 1, 0,
      u"CP850 [Succeed]"),
    R(Flow::MakeFile, Fault::Silence, End::JobNotStarted, kCheckTimeOut),
    R(Flow::MakeFile, Fault::Late, End::JobNotStarted, kCheckTimeOut),
    R(Flow::MakeFile, Fault::Split, End::JobDone, u"Done! [Succeed 1 / Failed 0]", 1, 0,
      u"CP850 [Succeed]"),
    R(Flow::MakeFile, Fault::WrongCrc, End::JobDone, u"Done! [Succeed 0 / Failed 1]", 0, 1,
      u"CP850 [Failed]:CRC check error"),
    R(Flow::MakeFile, Fault::NoCrcReport, End::JobDone, u"Done! [Succeed 0 / Failed 1]", 0, 1,
      u"CP850 [Failed]:CRC check error"),
    R(Flow::MakeFile, Fault::WrongKeys, End::JobNotStarted, kCheckFailed),
    R(Flow::MakeFile, Fault::Stop, End::JobDone, u"Done! [Succeed 0 / Failed 1]", 0, 1,
      u"CP850 [Failed]:CRC check error"),
    R(Flow::MakeFile, Fault::LineClosed, End::JobFailed, u"Serial port disconnected !"),

    R(Flow::Firmware, Fault::None, End::JobDone, u"Done! [Succeed 1 / Failed 0]", 1, 0),
    R(Flow::Firmware, Fault::Silence, End::JobNotStarted, kCheckTimeOut),
    R(Flow::Firmware, Fault::Split, End::JobDone, u"Done! [Succeed 1 / Failed 0]", 1, 0),
    R(Flow::Firmware, Fault::Garbage, End::JobDone, u"Done! [Succeed 1 / Failed 0]", 1, 0),
    R(Flow::Firmware, Fault::WrongCrc, End::JobDone, u"Done! [Succeed 0 / Failed 1]", 0, 1),
    R(Flow::Firmware, Fault::WrongKeys, End::JobNotStarted, kCheckFailed),
    R(Flow::Firmware, Fault::Stop, End::JobTimedOut, u"Time Out!"),
    R(Flow::Firmware, Fault::LineClosed, End::JobFailed, u"Serial port disconnected !"),

    R(Flow::FirmwareFile, Fault::None, End::JobDone, u"Done! [Succeed 1 / Failed 0]", 1, 0),
    R(Flow::FirmwareFile, Fault::Silence, End::JobNotStarted, kCheckTimeOut),
    R(Flow::FirmwareFile, Fault::Split, End::JobDone, u"Done! [Succeed 1 / Failed 0]", 1, 0),
    R(Flow::FirmwareFile, Fault::WrongCrc, End::JobDone, u"Done! [Succeed 0 / Failed 1]", 0, 1),
    R(Flow::FirmwareFile, Fault::NoCrcReport, End::JobDone, u"Done! [Succeed 0 / Failed 1]", 0, 1),
    R(Flow::FirmwareFile, Fault::WrongKeys, End::JobNotStarted, kCheckFailed),
    R(Flow::FirmwareFile, Fault::Stop, End::JobDone, u"Done! [Succeed 0 / Failed 1]", 0, 1),
    R(Flow::FirmwareFile, Fault::LineClosed, End::JobFailed, u"Serial port disconnected !"),

    R(Flow::QrPicture, Fault::None, End::Ok, u"OK"),
    R(Flow::QrPicture, Fault::LineClosed, End::Fails, u"Error：18"),
};

class FaultMatrix : public ::testing::TestWithParam<Row> {};

TEST_P(FaultMatrix, TheOperatorSeesTheDescribedOutcome) {
    const Row& row = GetParam();
    FlowSetup setup;
    setup.faults = SwitchesFor(row.flow, row.fault);
    if (row.flow == Flow::QrPicture && row.fault == Fault::LineClosed) {
        setup.faults = {};
        setup.cutAfterBytes = 5 + 3 * 256;  // the start command and three pieces
    }
    const Outcome out = RunFlow(row.flow, setup);

    EXPECT_EQ(out.text, row.text);
    EXPECT_FALSE(out.portOpenAfterwards) << "the port is closed afterwards";

    if (!IsJob(row.flow)) {
        EXPECT_EQ(out.ok, row.end == End::Ok);
        EXPECT_LE(out.elapsed, Bound(row.flow)) << "no wait past the flow's limit";
    }
    switch (row.flow) {
        case Flow::Sweep:
            if (row.end == End::Ok) {
                EXPECT_EQ(out.modelRow, 5);
                EXPECT_EQ(out.attempts.size(), 3u) << "found at the display's own speed";
                EXPECT_TRUE(out.displayStoredItem) << "its firmware version is read";
            } else {
                EXPECT_EQ(out.modelRow, -1);
                EXPECT_EQ(out.attempts.size(), 5u) << "every speed was tried";
            }
            if (row.fault == Fault::Garbage || row.fault == Fault::UnknownModel) {
                ASSERT_EQ(out.attempts.size(), 5u);
                EXPECT_EQ(out.attempts[2], u"Unknown model !");
            }
            break;
        case Flow::ReadBack:
            EXPECT_EQ(out.recordChanged, row.end == End::Ok) << "a refused answer changes nothing";
            if (row.end == End::Ok) {
                EXPECT_TRUE(out.recordIsDisplays) << "the record holds the display's settings";
            }
            break;
        case Flow::QrPicture:
            EXPECT_EQ(out.displayStoredItem, row.end == End::Ok);
            break;
        default:
            break;
    }

    if (IsJob(row.flow)) {
        ASSERT_EQ(out.jobsFinished, 1) << "a job ends exactly once";
        const JobResult& job = *out.job;
        EXPECT_EQ(job.message, row.text);
        const JobEnd expected = row.end == End::JobDone       ? JobEnd::Done
                                : row.end == End::JobFailed   ? JobEnd::Failed
                                : row.end == End::JobTimedOut ? JobEnd::TimedOut
                                                              : JobEnd::NotStarted;
        EXPECT_EQ(job.end, expected);
        EXPECT_EQ(job.succeeded, row.succeeded);
        EXPECT_EQ(job.failed, row.failed);
        if (!out.enabledStates.empty()) {
            EXPECT_TRUE(out.enabledStates.back()) << "the window is enabled again";
        }
        if (row.end == End::JobNotStarted) {
            EXPECT_TRUE(out.enabledStates.empty() || out.enabledStates.back());
        }
        if (!row.logLine.empty()) {
            EXPECT_EQ(out.logLines, std::vector<std::u16string>{row.logLine});
        }
        if (row.end == End::JobDone && row.failed == 0) {
            EXPECT_TRUE(out.displayStoredItem) << "the display holds the item, complete";
        }
        if (row.end != End::JobDone) {
            EXPECT_FALSE(out.displayStoredItem) << "no item counts as stored";
        }
    }

    // The keys never reach the protocol log, in clear text or as hexadecimal.
    for (const std::string& secret : {out.keys.challenge_key, out.keys.answer_key, out.keys.iv}) {
        ASSERT_EQ(secret.size(), 16u);
        const std::u16string clear(secret.begin(), secret.end());
        const std::string hexDigits = BytesToHex(secret);
        const std::u16string hex(hexDigits.begin(), hexDigits.end());
        for (const auto& line : out.protocolLog) {
            EXPECT_EQ(line.find(clear), std::u16string::npos) << "a key in the log";
            EXPECT_EQ(line.find(hex), std::u16string::npos) << "a key in the log, as hex";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FaultMatrix, ::testing::ValuesIn(kRows), RowName);

}  // namespace
}  // namespace zoptra::faults

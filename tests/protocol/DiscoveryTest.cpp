/*
 * Runs the identify, wait and firmware version exchanges against a scripted line and a clock that
 * moves just when the code waits, so times can be checked to the microsecond. Each test scripts
 * replies by their delay after the write, calls one exchange, then checks its result, its text,
 * the bytes written and whether the port is still open. Answer or OnWrite must come before the
 * call, because replies are queued at the moment of the write. Exchanges that need an already open
 * port get it from OpenPort first.
 */
#include "ProtocolFixture.h"
#include "protocol/LcdDiscovery.h"

namespace zoptra {
namespace {

using namespace test;

// Appends one real zero byte. Writing it as "\0" in a literal would add nothing, since a C string
// ends at its first zero.
std::string Z(const std::string& s) {
    return s + std::string(1, '\0');
}

// One scripted reply with the expected row index, or -1 for failure, and the text left in err.
struct FindCase {
    const char* name;
    std::vector<Piece> reply;
    int model;
    std::u16string text;
};

class FindDevice : public ProtocolTest, public ::testing::WithParamInterface<FindCase> {};

// The single expected write shows that a failed search is not repeated, and the port must be
// closed on success and failure alike.
TEST_P(FindDevice, AnswersTheRowOrTheTextAndAlwaysCloses) {
    Answer(kIdentify, GetParam().reply);
    EXPECT_EQ(LcdFindDevice(link, err), GetParam().model);
    EXPECT_EQ(err, GetParam().text);
    EXPECT_EQ(line.Writes(), std::vector<std::string>{kIdentify});
    EXPECT_FALSE(line.IsOpen());
    EXPECT_EQ(link.display, nullptr);
}

// The limit is 100ms plus 86400us, so a reply at 186400us still counts and one at 186402us does
// not. A name is accepted just when the zero is its last byte: without the zero, or with an X
// behind it, the search runs into the timeout text. A complete but unlisted name, even an empty
// one, gives the unknown model text instead.
INSTANTIATE_TEST_SUITE_P(
    Replies, FindDevice,
    ::testing::Values(
        FindCase{"Row0", {{20ms, Z("TQ410--MKA")}}, 0, u"OK"},
        FindCase{"Row1", {{20ms, Z("TQ410--MKB")}}, 1, u"OK"},
        FindCase{"Row2", {{20ms, Z("TQ410-MKC")}}, 2, u"OK"},
        FindCase{"Row3", {{20ms, Z("TQ410-MKD")}}, 3, u"OK"},
        FindCase{"Row4", {{20ms, Z("TQ630--MK")}}, 4, u"OK"},
        FindCase{"Row5", {{20ms, Z("TQ410-MK")}}, 5, u"OK"},
        FindCase{"Row6", {{20ms, Z("TQ630-MK")}}, 6, u"OK"},
        FindCase{"SplitReply", {{100ms, "TQ41"}, {150ms, Z("0-MK")}}, 5, u"OK"},
        FindCase{"LastMomentCounts", {{186400us, Z("TQ630-MK")}}, 6, u"OK"},
        FindCase{"JustTooLate", {{186402us, Z("TQ630-MK")}}, -1, u"Not found Device : Time out !"},
        FindCase{"ByteAfterTheZero",
                 {{20ms, Z("TQ410-MK") + "X"}},
                 -1,
                 u"Not found Device : Time out !"},
        FindCase{"OnlyTheZero", {{20ms, Z("")}}, -1, u"Unknown model !"},
        FindCase{"LowerCaseName", {{20ms, Z("tq410-mk")}}, -1, u"Unknown model !"},
        FindCase{"NameWithoutTheZero", {{20ms, "TQ410-MK"}}, -1, u"Not found Device : Time out !"},
        FindCase{"Silent", {}, -1, u"Not found Device : Time out !"}),
    [](const auto& param) { return std::string(param.param.name); });

// No rule is set, so the display stays silent. The clock must pass the limit, yet by no more than
// 2us.
TEST_F(FindDevice, SilentDisplayCostsTheWaitAndTheLimitAndNoMore) {
    EXPECT_EQ(LcdFindDevice(link, err), -1);
    EXPECT_GT(Elapsed(), 186400us);
    EXPECT_LE(Elapsed(), 186402us);
}

// The hex is TQ410-MK and its zero. The sent command must not appear in this log, unlike in the
// probe below.
TEST_F(FindDevice, LogsOnlyTheReply) {
    Answer(kIdentify, {{10ms, Z("TQ410-MK")}});
    ASSERT_EQ(LcdFindDevice(link, err), 5);
    EXPECT_EQ(log, std::vector<std::u16string>{Received("54513431302D4D4B00")});
}

// OpenCount still being 1 after the call shows that the open port was used as it was and not
// opened a second time, though it is closed at the end.
TEST_F(FindDevice, ClosesAPortThatWasOpenBefore) {
    OpenPort();
    Answer(kIdentify, {{10ms, Z("TQ410-MK")}});
    EXPECT_EQ(LcdFindDevice(link, err), 5);
    EXPECT_EQ(link.display, nullptr);
    EXPECT_EQ(line.OpenCount(), 1);
}

// The fixture sets 9600, so 57600 can come only from the settings as they are at the time of the
// call.
TEST_F(FindDevice, OpensAtTheCurrentPortAndSpeed) {
    link.settings.baudRate = 57600;
    Answer(kIdentify, {{10ms, Z("TQ410-MK")}});
    EXPECT_EQ(LcdFindDevice(link, err), 5);
    EXPECT_EQ(line.BaudRate(), 57600);
}

// An empty port name fails in the language of the settings: 0x0409 gives English, 0x0804 Chinese.
// The name and the language are restored before the third call so that the setup failure alone
// decides its text.
TEST_F(FindDevice, OpenFailuresGiveTheOpenTextAndSendNothing) {
    link.settings.port.clear();
    EXPECT_EQ(LcdFindDevice(link, err), -1);
    EXPECT_EQ(err, u" Error opening serial port!");
    link.settings.language = 0x0804;
    EXPECT_EQ(LcdFindDevice(link, err), -1);
    EXPECT_EQ(err, u" 打开串口出错，此串口不存在或被占用!");
    link.settings.port = kFakePortName;
    line.FailOpens(PortOpenFailure::SetupFailed);
    link.settings.language = 0x0409;
    EXPECT_EQ(LcdFindDevice(link, err), -1);
    EXPECT_EQ(err, u" Cannot setup comm buffer!");
    EXPECT_TRUE(line.Writes().empty());
}

// All 20000 bytes are there after 10ms, so reading has to stop by amount and not by time. The text
// is still the timeout one, although the clock is short of the limit.
TEST_F(FindDevice, FloodingDisplayIsCutOffAtTheReplyCap) {
    Answer(kIdentify, {{10ms, std::string(20000, 'X')}});
    EXPECT_EQ(LcdFindDevice(link, err), -1);
    EXPECT_EQ(err, u"Not found Device : Time out !");
    EXPECT_LT(Elapsed(), 186400us);
    EXPECT_GT(line.PendingBytes(), 0u);  // the rest was never taken in
}

class ProbeDevice : public ProtocolTest {};

// The probe does not open a port itself; it fails before writing anything.
TEST_F(ProbeDevice, NeedsAnOpenPort) {
    EXPECT_FALSE(LcdProbeDevice(link, err));
    EXPECT_EQ(err, u"Serial Port Not Opened!");
    EXPECT_TRUE(line.Writes().empty());
}

// Both directions are logged here, command first, and the caller's port is left open.
TEST_F(ProbeDevice, KnownModelLogsBothSidesAndLeavesThePortOpen) {
    OpenPort();
    Answer(kIdentify, {{30ms, Z("TQ630-MK")}});
    EXPECT_TRUE(LcdProbeDevice(link, err));
    EXPECT_EQ(err, u"OK");
    EXPECT_NE(link.display, nullptr);
    EXPECT_EQ(log, (std::vector<std::u16string>{Sent("02071601"), Received("54513633302D4D4B00")}));
}

// A reply that must make the probe fail, and the text it must leave.
struct ProbeCase {
    const char* name;
    std::vector<Piece> reply;
    std::u16string text;
};

class ProbeReplies : public ProtocolTest, public ::testing::WithParamInterface<ProbeCase> {};

// A failed probe also leaves the port open, as it belongs to the caller.
TEST_P(ProbeReplies, FailWithTheirTexts) {
    OpenPort();
    Answer(kIdentify, GetParam().reply);
    EXPECT_FALSE(LcdProbeDevice(link, err));
    EXPECT_EQ(err, GetParam().text);
    EXPECT_NE(link.display, nullptr);
}

// Bytes that arrive at 50ms are read, those at 101ms or 150ms come too late, so the probe is far
// less patient than the search above. A flood of 9000 bytes ends with the timeout text, not the
// read text.
INSTANTIATE_TEST_SUITE_P(
    Failures, ProbeReplies,
    ::testing::Values(
        ProbeCase{"Silent", {}, u"Failed to read data"},
        ProbeCase{"LateReplyMissesTheOnlyRead", {{150ms, Z("TQ410-MK")}}, u"Failed to read data"},
        // Reads follow each other without a pause: a reply whose rest is still on the way fails.
        ProbeCase{"RestOfTheReplyStillOnTheWay",
                  {{50ms, "TQ41"}, {101ms, Z("0-MK")}},
                  u"Failed to read data"},
        ProbeCase{"Unknown", {{50ms, Z("TQ999")}}, u"Unknown model !"},
        ProbeCase{"Flood", {{50ms, std::string(9000, 'Q')}}, u"Not found Device : Time out !"}),
    [](const auto& param) { return std::string(param.param.name); });

// The port is gone before the write, so the error is that of the write. If it vanishes after the
// write, the read fails instead and the text differs.
TEST_F(ProbeDevice, WriteToAVanishedPortFailsWithTheWriteText) {
    OpenPort();
    line.HangUp();
    EXPECT_FALSE(LcdProbeDevice(link, err));
    EXPECT_EQ(err, u"Serial port disconnected !");
}

// An expectedModel of -1 accepts whichever known model answers.
struct TimedCase {
    const char* name;
    std::vector<Piece> reply;
    int expectedModel;
    TimedIdentify::Outcome outcome;
    std::chrono::nanoseconds
        roundTrip;  // from the write to the reply's last byte, or past the limit
};

class TimedIdentifies : public ProtocolTest, public ::testing::WithParamInterface<TimedCase> {};

// The round trip is compared exactly, which works because the manual clock adds no time of its
// own.
TEST_P(TimedIdentifies, AreJudgedAndTimed) {
    OpenPort();
    Answer(kIdentify, GetParam().reply);
    const TimedIdentify got = LcdTimedIdentify(link, GetParam().expectedModel);
    EXPECT_EQ(got.outcome, GetParam().outcome);
    EXPECT_EQ(got.roundTrip, GetParam().roundTrip);
    EXPECT_NE(link.display, nullptr);  // the line check keeps its port for the next exchange
}

// A reply at 30ms is timed as 100ms, because nothing is read until that wait is over; one
// completed at 180ms gets its own time. Failures by time cost 100ms plus 172800us plus 1us, which
// is 272801us. Bytes without the closing zero count as Garbled, while no bytes within the limit
// count as Lost.
INSTANTIATE_TEST_SUITE_P(
    Replies, TimedIdentifies,
    ::testing::Values(
        TimedCase{"AnsweredDuringTheWait",
                  {{30ms, Z("TQ410-MK")}},
                  5,
                  TimedIdentify::Outcome::Answered,
                  100ms},
        TimedCase{"AnsweredLate",
                  {{150ms, "TQ41"}, {180ms, Z("0-MK")}},
                  5,
                  TimedIdentify::Outcome::Answered,
                  180ms},
        TimedCase{"AnyModelWhenNoneIsExpected",
                  {{30ms, Z("TQ630-MK")}},
                  -1,
                  TimedIdentify::Outcome::Answered,
                  100ms},
        TimedCase{"AnotherModelIsGarbled",
                  {{30ms, Z("TQ630-MK")}},
                  5,
                  TimedIdentify::Outcome::Garbled,
                  100ms},
        TimedCase{"BytesBeforeTheName",
                  {{30ms, "\x55\xAA" + Z("") + "\xFF" + Z("TQ410-MK")}},
                  5,
                  TimedIdentify::Outcome::Garbled,
                  100ms},
        TimedCase{
            "NoZeroInTime", {{30ms, "TQ410-MK"}}, 5, TimedIdentify::Outcome::Garbled, 272801us},
        TimedCase{"Silent", {}, 5, TimedIdentify::Outcome::Lost, 272801us},
        TimedCase{"TooLate", {{300ms, Z("TQ410-MK")}}, 5, TimedIdentify::Outcome::Lost, 272801us}),
    [](const auto& param) { return std::string(param.param.name); });

// The old answer would be a perfect match for row 5. Lost shows that waiting input is dropped
// before the command goes out, or a stale answer would be timed as a fresh one.
TEST_F(TimedIdentifies, ALateAnswerToTheLastExchangeIsNotTakenForThisOne) {
    OpenPort();
    line.FeedReceived(Z("TQ410-MK"));  // waiting in the input before the exchange
    const TimedIdentify got = LcdTimedIdentify(link, 5);
    EXPECT_EQ(got.outcome, TimedIdentify::Outcome::Lost);
    EXPECT_EQ(line.Writes(), std::vector<std::string>{kIdentify});
}

// A closed port is reported as Lost, the same as silence, and nothing is written.
TEST_F(TimedIdentifies, NeedAnOpenPort) {
    EXPECT_EQ(LcdTimedIdentify(link, 5).outcome, TimedIdentify::Outcome::Lost);
    EXPECT_TRUE(line.Writes().empty());
}

class WaitDevice : public ProtocolTest {};

// Each attempt costs 200ms, so 51 of them take 10.2s on the manual clock. One open serves them
// all.
TEST_F(WaitDevice, SilentDisplayFailsAfter51AttemptsAndCloses) {
    EXPECT_FALSE(LcdWaitDevice(link, err, false));
    EXPECT_EQ(err, u"Failed to read data");
    EXPECT_EQ(line.Writes().size(), 51u);
    EXPECT_EQ(Elapsed(), 51 * 200ms);
    EXPECT_EQ(link.display, nullptr);
    EXPECT_EQ(line.OpenCount(), 1);
}

// Answer would reply to the first identify already, so this handler counts them and replies to the
// third. That reply comes after 40ms, yet the total is exactly 600ms: the attempt's 200ms pause is
// served in full.
TEST_F(WaitDevice, StopsAtTheFirstAnswerAfterItsPause) {
    int identifies = 0;
    line.OnWrite([&](FakeSerialLine& l, std::string_view written) {
        if (written == kIdentify && ++identifies == 3)
            l.FeedAfter(40ms, Z("TQ410-MKC"));
    });
    EXPECT_TRUE(LcdWaitDevice(link, err, false));
    EXPECT_EQ(err, u"OK");
    EXPECT_EQ(identifies, 3);
    EXPECT_EQ(Elapsed(), 3 * 200ms);
    EXPECT_EQ(link.display, nullptr);
}

// With true as the last argument the caller's port survives the call.
TEST_F(WaitDevice, KeepOpenLeavesAnOpenPortOpen) {
    OpenPort();
    Answer(kIdentify, {{40ms, Z("TQ410-MKC")}});
    EXPECT_TRUE(LcdWaitDevice(link, err, true));
    EXPECT_NE(link.display, nullptr);
}

// With true the call does not open a port, and it must not spend 51 attempts on one that cannot
// answer.
TEST_F(WaitDevice, KeepOpenOnAClosedPortGivesUpAtOnce) {
    EXPECT_FALSE(LcdWaitDevice(link, err, true));
    EXPECT_EQ(err, u"Serial Port Not Opened!");
    EXPECT_EQ(line.OpenCount(), 0);
    EXPECT_LE(Elapsed(), 100ms);
}

// A lost port cannot come back by waiting, so the call ends within a single attempt instead of
// running for 10.2s.
TEST_F(WaitDevice, VanishedPortEndsTheAttempts) {
    OpenPort();
    line.HangUp();
    EXPECT_FALSE(LcdWaitDevice(link, err, true));
    EXPECT_EQ(err, u"Serial port disconnected !");
    EXPECT_LE(Elapsed(), 200ms);
}

// A failed open is not retried: the clock has not moved at all.
TEST_F(WaitDevice, OpenFailureGivesTheOpenText) {
    line.FailOpens(PortOpenFailure::Busy);
    EXPECT_FALSE(LcdWaitDevice(link, err, false));
    EXPECT_EQ(err, u" Error opening serial port!");
    EXPECT_EQ(Elapsed(), 0ns);
}

// The version expected from the reply; 0 also stands for no answer.
struct VersionCase {
    const char* name;
    std::vector<Piece> reply;
    std::uint32_t version;
};

class FirmwareVersion : public ProtocolTest, public ::testing::WithParamInterface<VersionCase> {};

// The port is closed again and, unlike for identify, nothing is logged.
TEST_P(FirmwareVersion, IsTheReplyReadBigEndian) {
    Answer(Hex("02 07 16 02"), GetParam().reply);
    EXPECT_EQ(LcdGetFirmwareVersion(link), GetParam().version);
    EXPECT_EQ(line.Writes(), std::vector<std::string>{Hex("02 07 16 02")});
    EXPECT_EQ(link.display, nullptr);
    EXPECT_TRUE(log.empty());
}

// Each byte shifts the value up by eight bits: 01 02 gives 0x0102, which is 258, and of five bytes
// the first is pushed out. There is no closing zero to wait for, so a byte at 150ms is ignored and
// 01 alone gives 1.
INSTANTIATE_TEST_SUITE_P(
    Replies, FirmwareVersion,
    ::testing::Values(VersionCase{"OneByte", {{10ms, Hex("0E")}}, 14},
                      VersionCase{"LeadingZero", {{10ms, Hex("00 0E")}}, 14},
                      VersionCase{"Sixteen", {{10ms, Hex("10")}}, 16},
                      VersionCase{"TwoBytes", {{10ms, Hex("01 02")}}, 0x0102},
                      VersionCase{
                          "OnlyLow32BitsRemain", {{10ms, Hex("01 02 03 04 05")}}, 0x02030405},
                      VersionCase{"Silent", {}, 0},
                      VersionCase{"OneReadOnly", {{10ms, Hex("01")}, {150ms, Hex("02")}}, 1},
                      VersionCase{"TooLate", {{101ms, Hex("0E")}}, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// The caller gets no error text here; a failed open looks the same as a silent display.
TEST_F(FirmwareVersion, PortThatCannotOpenGivesZero) {
    line.FailOpens(PortOpenFailure::NotFound);
    EXPECT_EQ(LcdGetFirmwareVersion(link), 0u);
}

}  // namespace
}  // namespace zoptra

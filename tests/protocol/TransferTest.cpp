/*
 * Checks the calls behind a download to the display: the set-up, the data blocks, the make-file
 * command, the CRC report, the speed command and the wait for upgrade readiness. They work on a
 * port that the caller has opened, and with a closed port they fail with one common text. Replies
 * are scripted as pieces with arrival times, and the elapsed time shows at which read a call
 * decided. The reading rules differ: the set-up and the CRC report give up when a read brings
 * nothing, while make-file and the readiness wait keep trying up to a limit.
 */
#include <functional>

#include "ProtocolFixture.h"
#include "core/Crc16.h"
#include "protocol/LcdTransfer.h"

namespace zoptra {
namespace {

using namespace test;

// Opens the port before each test, since the calls do not do so themselves. Tests of line failures
// hang up afterwards.
class Transfer : public ProtocolTest {
  protected:
    void SetUp() override {
        ProtocolTest::SetUp();
        OpenPort();
    }
};

struct ClosedCase {
    const char* name;
    std::function<bool(Line&, std::u16string&)> call;
};

// Derives from ProtocolTest and not from Transfer, whose SetUp would open the port and defeat the
// test.
class TransferOnClosedPort : public ProtocolTest,
                             public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(TransferOnClosedPort, FailsWithoutOpeningOrSending) {
    EXPECT_FALSE(GetParam().call(link, err));
    EXPECT_EQ(err, u"Serial Port Not Opened!");
    EXPECT_EQ(line.OpenCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    All, TransferOnClosedPort,
    ::testing::Values(
        ClosedCase{
            "StartDownload",
            [](Line& link, auto& e) { return LcdStartDownload(link, "00120000", "00001000", e); }},
        ClosedCase{
            "SendBlock",
            [](Line& link, auto& e) { return LcdSendBlock(link, Hex("00 00 00 00"), "x", e); }},
        ClosedCase{"MakeFile",
                   [](Line& link, auto& e) { return LcdMakeFile(link, "a.bin", "1", "2", e); }},
        ClosedCase{"WaitCrcReport",
                   [](Line& link, auto& e) { return LcdWaitCrcReport(link, "513", e); }},
        ClosedCase{"SetLinkSpeed",
                   [](Line& link, auto& e) { return LcdSetLinkSpeed(link, 115200, e); }},
        ClosedCase{"WaitUpgradeReady",
                   [](Line& link, auto& e) { return LcdWaitUpgradeReady(link, e); }}),
    [](const auto& param) { return std::string(param.param.name); });

// 02 10, then the address 00120000 and the size 00001000 as four bytes each, high byte first: ten
// bytes in all.
const std::string kSetUp = Hex("02 10 00 12 00 00 00 00 10 00");

TEST_F(Transfer, StartDownloadAcceptsTheEchoAndLogsBothSides) {
    Answer(kSetUp, {{50ms, kSetUp}});
    EXPECT_TRUE(LcdStartDownload(link, "00120000", "00001000", err));
    EXPECT_EQ(err, u"OK");
    EXPECT_EQ(line.Writes(), std::vector<std::string>{kSetUp});
    EXPECT_EQ(log, (std::vector<std::u16string>{Sent("02100012000000001000"),
                                                Received("02100012000000001000")}));
    // The port stays open after success, ready for the calls that follow; the settings commands
    // close theirs.
    EXPECT_NE(link.display, nullptr);
}

// Address and size are eight hex digits each; anything else would make a set-up the display
// cannot read, so nothing is sent.
TEST_F(Transfer, StartDownloadRefusesFieldsThatAreNotEightHexDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"0012000", "00001000"},    // seven digits
        {"001200000", "00001000"},  // nine digits
        {"00120000", "0000100G"},   // not a hex digit
        {"00120000", ""},           // nothing
    };
    for (const auto& [address, size] : cases) {
        err.clear();
        EXPECT_FALSE(LcdStartDownload(link, address, size, err)) << address << " / " << size;
        EXPECT_EQ(err, u"Error: not a Hex String") << address << " / " << size;
    }
    EXPECT_TRUE(line.Writes().empty());
}

TEST_F(Transfer, StartDownloadCollectsAnEchoInTwoPieces) {
    // The first six bytes, there from 150 ms, are found at the 200 ms read. The other four come at
    // 250 ms and are found 100 ms later, hence 300 ms.
    Answer(kSetUp, {{150ms, kSetUp.substr(0, 6)}, {250ms, kSetUp.substr(6)}});
    EXPECT_TRUE(LcdStartDownload(link, "00120000", "00001000", err));
    EXPECT_EQ(Elapsed(), 300ms);
}

TEST_F(Transfer, StartDownloadRefusesAnElevenByteEcho) {
    // One byte more than the ten sent. A wrong length is a failed set-up, with a text different
    // from that of a missing echo.
    Answer(kSetUp, {{50ms, kSetUp + Hex("00")}});
    EXPECT_FALSE(LcdStartDownload(link, "00120000", "00001000", err));
    EXPECT_EQ(err, u"Download service setup failed !");
}

TEST_F(Transfer, StartDownloadNeedsTheEchoToHaveBegun) {
    // The complete echo comes 50 ms after the first read at 200 ms. That read finds nothing, and
    // the call ends there without a second try.
    Answer(kSetUp, {{250ms, kSetUp}});
    EXPECT_FALSE(LcdStartDownload(link, "00120000", "00001000", err));
    EXPECT_EQ(err, u"Failed to read data");
    EXPECT_EQ(Elapsed(), 200ms);
}

TEST_F(Transfer, StartDownloadEndsWhenTheEchoStopsHalfway) {
    // Four of ten bytes are there at 200 ms, so the call reads once more. The read at 300 ms
    // brings nothing new and ends it.
    Answer(kSetUp, {{50ms, kSetUp.substr(0, 4)}});
    EXPECT_FALSE(LcdStartDownload(link, "00120000", "00001000", err));
    EXPECT_EQ(err, u"Failed to read data");
    EXPECT_EQ(Elapsed(), 300ms);
}

TEST_F(Transfer, StartDownloadReportsAFailedWrite) {
    line.HangUp();
    EXPECT_FALSE(LcdStartDownload(link, "00120000", "00001000", err));
    EXPECT_EQ(err, u"Serial port disconnected !");
    // A command that could not be written is not logged as sent.
    EXPECT_TRUE(log.empty());
}

TEST_F(Transfer, SendBlockSendsTheFrameAndLogsIt) {
    std::string block(44, '\0');
    // Values 1 to 44, none of them zero, so the data can be told from the zero padding behind it.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i + 1);
    EXPECT_TRUE(LcdSendBlock(link, Hex("00 00 00 01"), block, err));
    EXPECT_EQ(err, u"OK");
    ASSERT_EQ(line.Writes().size(), 1u);
    const std::string frame = line.Writes()[0];
    // 12 characters of header text, 4 bytes from the caller, 256 bytes of data area and 2 of CRC
    // make 274. The block fills 44 bytes of the data area, and 212 zeros fill the rest.
    ASSERT_EQ(frame.size(), 274u);
    EXPECT_EQ(frame.substr(0, 16), "ACT=0,L=100," + Hex("00 00 00 01"));
    EXPECT_EQ(frame.substr(16, 44), block);
    EXPECT_EQ(frame.substr(60, 212), std::string(212, '\0'));
    const std::uint16_t crc = Crc16OfText(frame.substr(0, 272));
    // The CRC covers the 272 bytes before it, padding included, and is sent high byte first.
    EXPECT_EQ(static_cast<unsigned char>(frame[272]) * 256 + static_cast<unsigned char>(frame[273]),
              crc);
    ASSERT_EQ(log.size(), 1u);
    // The arrow and its space take 6 characters, and the first 16 frame bytes take 32 hex digits:
    // 38 together.
    EXPECT_EQ(log[0].substr(0, 38), u"----> 4143543D302C4C3D3130302C00000001");
}

// The result does not tell whether the block went out. It is true even on a dead line, and for an
// empty block too, so callers cannot use it as proof of delivery.
TEST_F(Transfer, SendBlockSucceedsEvenWhenTheLineIsGone) {
    line.HangUp();
    EXPECT_TRUE(LcdSendBlock(link, Hex("00 00 00 07"), "", err));
}

// Four command bytes, then name, size and CRC as plain text, separated by commas and closed by a
// line feed.
const std::string kMakeFile = Hex("02 07 05 01") + "437_80x40.bin,4096,513\n";

struct MakeFileCase {
    const char* name;
    std::vector<Piece> reply;
    bool ok;
    std::u16string text;
};

class MakeFile : public Transfer, public ::testing::WithParamInterface<MakeFileCase> {};

TEST_P(MakeFile, JudgesTheFirstTwoBytesOfAtLeastThree) {
    Answer(kMakeFile, GetParam().reply);
    EXPECT_EQ(LcdMakeFile(link, "437_80x40.bin", "4096", "513", err), GetParam().ok);
    EXPECT_EQ(err, GetParam().text);
    EXPECT_EQ(line.Writes(), std::vector<std::string>{kMakeFile});
    // Bytes behind the verdict must not stay in the queue, where the next call would take them for
    // its own reply.
    EXPECT_EQ(line.PendingBytes(), 0u);  // the input queue is emptied either way
    EXPECT_NE(link.display, nullptr);
}

// The verdict needs three bytes but looks at two: "OK" alone times out, while "OK\r" and "OK!"
// pass. Letter case counts. A reply at 900 ms is still caught by the last read, and one at 901 ms
// is too late.
INSTANTIATE_TEST_SUITE_P(
    Replies, MakeFile,
    ::testing::Values(
        MakeFileCase{"OkCarriageReturn", {{30ms, "OK\r"}}, true, u"OK"},
        MakeFileCase{"OkWithMoreBehind", {{30ms, "OK\r\n"}, {40ms, "junk"}}, true, u"OK"},
        MakeFileCase{"OkBeforeMoreThanOneReadOfJunk",
                     {{30ms, "OK\r" + std::string(5000, 'x')}},
                     true,
                     u"OK"},
        MakeFileCase{"OkInPieces", {{30ms, "O"}, {120ms, "K!"}}, true, u"OK"},
        MakeFileCase{"OkAloneTimesOut", {{30ms, "OK"}}, false, u"Make File failed : Time out !"},
        MakeFileCase{"Refused", {{30ms, "NO\r"}}, false, u"Make Flie failed !"},
        MakeFileCase{"LowerCaseOk", {{30ms, "ok\r"}}, false, u"Make Flie failed !"},
        MakeFileCase{"Silent", {}, false, u"Make File failed : Time out !"},
        MakeFileCase{"LastRead", {{50ms + 850ms, "OK\r"}}, true, u"OK"},
        MakeFileCase{"TooLate", {{50ms + 851ms, "OK\r"}}, false, u"Make File failed : Time out !"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Transfer, MakeFileTimeOutComesAfter50PlusAbout900Ms) {
    EXPECT_FALSE(LcdMakeFile(link, "a.bin", "1", "2", err));
    EXPECT_EQ(Elapsed(), 50ms + 900ms);
}

struct CrcCase {
    const char* name;
    std::vector<Piece> reply;
    bool ok;
    std::u16string text;
};

class CrcReport : public Transfer, public ::testing::WithParamInterface<CrcCase> {};

TEST_P(CrcReport, ComparesTheDigitsAsText) {
    // The report is not an answer to a command, so the pieces are fed to the line directly instead
    // of being tied to a write.
    for (const Piece& p : GetParam().reply)
        line.FeedAfter(p.first, p.second);
    EXPECT_EQ(LcdWaitCrcReport(link, "513", err), GetParam().ok);
    EXPECT_EQ(err, GetParam().text);
}

// The report ends at its line feed and is compared as text, so "0513" does not equal "513". A read
// that brings nothing ends the wait: "3\n" after 100 ms is in time, after 150 ms it is not. Steady
// pieces do not extend the wait without end either, as the line feed at 300 ms shows. Digits
// without a line feed run into the same time-out.
INSTANTIATE_TEST_SUITE_P(
    Reports, CrcReport,
    ::testing::Values(
        CrcCase{"Equal", {{0ms, "513\n"}}, true, u"OK"},
        CrcCase{"LeadingZeroDiffers", {{0ms, "0513\n"}}, false, u"Download failed : Crc"},
        CrcCase{"OtherValue", {{0ms, "514\n"}}, false, u"Download failed : Crc"},
        CrcCase{"InTwoReads", {{0ms, "51"}, {100ms, "3\n"}}, true, u"OK"},
        CrcCase{"Silent", {}, false, u"Failed to read data"},
        CrcCase{"TrickleTooSlow",
                {{0ms, "5"}, {100ms, "1"}, {200ms, "3"}, {300ms, "\n"}},
                false,
                u"Download failed : Time out !"},
        CrcCase{"GapBetweenPieces", {{0ms, "51"}, {150ms, "3\n"}}, false, u"Failed to read data"},
        CrcCase{"FloodOfDigits",
                {{0ms, std::string(5000, '7')}},
                false,
                u"Download failed : Time out !"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Transfer, CrcReportIsLogged) {
    line.FeedReceived("513\n");
    ASSERT_TRUE(LcdWaitCrcReport(link, "513", err));
    // The log shows the ASCII codes of the report: 35 31 33 for the digits and 0A for the line
    // feed.
    EXPECT_EQ(log, std::vector<std::u16string>{Received("3531330A")});
}

TEST_F(Transfer, LinkSpeedIsSentAndLogged) {
    EXPECT_TRUE(LcdSetLinkSpeed(link, 115200, err));
    EXPECT_EQ(err, u"OK");
    // 115200 is 0x0001C200, sent as four bytes with the high one first: 00 01 C2 00.
    EXPECT_EQ(line.Writes(), std::vector<std::string>{Hex("02 07 04 00 01 C2 00")});
    EXPECT_EQ(log, std::vector<std::u16string>{Sent("0207040001C200")});
    EXPECT_EQ(line.BaudRate(), 9600);  // the PC side is the caller's to switch
}

const std::string kWakeUp = Hex("07 07 07 07");

TEST_F(Transfer, UpgradeReadyAfterJunkDropsOneByteAPerWakeUp) {
    // 41 is the letter A, the awaited answer. One byte is judged per wake-up, so the two 00 bytes
    // cost two and the A is reached with the third.
    line.FeedReceived(Hex("00 00 41"));
    EXPECT_TRUE(LcdWaitUpgradeReady(link, err));
    EXPECT_EQ(err, u"OK");
    EXPECT_EQ(line.Writes(), std::vector<std::string>(3, kWakeUp));
    EXPECT_TRUE(log.empty());
}

TEST_F(Transfer, UpgradeReadyWaitsForTheFirstAnswer) {
    line.FeedAfter(1000ms, "A");
    EXPECT_TRUE(LcdWaitUpgradeReady(link, err));
    EXPECT_EQ(Elapsed(), 1000ms);
    // A wake-up goes out every 100 ms from 0 to 1000 ms inclusive, which makes eleven.
    EXPECT_EQ(line.Writes().size(), 11u);
}

TEST_F(Transfer, UpgradeReadyTimesOutOnASilentDisplay) {
    EXPECT_FALSE(LcdWaitUpgradeReady(link, err));
    EXPECT_EQ(err, u"Upgrade Failed: Time out 1!");
    // With steps of 100 ms, 8700 ms is the first step past the limit of 8640 ms that the next test
    // uses.
    EXPECT_EQ(Elapsed(), 8700ms);
}

TEST_F(Transfer, UpgradeReadyEndsAtTheLimitWhenJunkNeverStops) {
    // Every wake-up costs line time and brings another junk byte back.
    line.OnWrite([this](FakeSerialLine& l, std::string_view) {
        // Without this advance the clock might never reach the limit, as junk is always at hand.
        // Two bytes come back per wake-up and one is dropped, so the backlog keeps growing.
        clock.Advance(4ms);
        l.FeedReceived(Hex("3F 3F"));
    });
    EXPECT_FALSE(LcdWaitUpgradeReady(link, err));
    EXPECT_EQ(err, u"Upgrade Failed: Time out 1!");
    // The limit may be overrun by one wake-up, which costs 4 ms here.
    EXPECT_LE(Elapsed(), 8640ms + 4ms);
    EXPECT_GT(line.PendingBytes(), 0u);  // the reply buffer stopped taking bytes at its cap
}

TEST_F(Transfer, UpgradeReadyEndsAtOnceWhenTheLineIsGone) {
    line.HangUp();
    EXPECT_FALSE(LcdWaitUpgradeReady(link, err));
    EXPECT_EQ(err, u"Upgrade Failed: Time out 1!");
    // A dead line ends the wait after one 100 ms step instead of the full 8.7 seconds, though with
    // the same text as a silent display.
    EXPECT_EQ(Elapsed(), 100ms);
}

}  // namespace
}  // namespace zoptra

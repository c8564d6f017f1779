// The download queue and its jobs against a scripted display line: every flow, its log lines
// and final counts, and the ways a job ends early.

#include <gtest/gtest.h>

#include <string>

#include "core/Crc16.h"
#include "core/Utf.h"
#include "engine/Engine.h"
#include "engine/QueueRules.h"
#include "resources/BuiltinResources.h"
#include "tests/engine/EngineTestSupport.h"

namespace zoptra::testing {
namespace {

using namespace std::string_literals;

class QueueJobs : public ::testing::Test {
  protected:
    void SetUp() override {
        auto owned = std::make_unique<ScriptedLine>();
        line = owned.get();
        auto ownedWatchdog = std::make_unique<ManualWatchdog>();
        watchdog = ownedWatchdog.get();
        engine = std::make_unique<Engine>(host, std::move(owned), std::move(ownedWatchdog));
    }

    // Starts a job and runs it to its end.
    template <class Start>
    void Run(Start start) {
        if (start()) {
            ASSERT_TRUE(RunUntilFinished(host)) << "the job did not end";
        }
        ASSERT_EQ(host.results.size(), 1u);
    }

    const JobResult& Result() const { return host.results.back(); }
    Box LastBox() const { return host.boxes.empty() ? Box{} : host.boxes.back(); }
    bool Happened(const std::string& event) const {
        const auto events = line->Events();
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    ManualClock clock;
    ScopedClock useClock{clock};
    RecordingHost host;
    ScriptedLine* line = nullptr;
    ManualWatchdog* watchdog = nullptr;
    std::unique_ptr<Engine> engine;
};

TEST_F(QueueJobs, BlockRequestsCarryAFontItemOnRow1) {
    const std::string file = Pattern(300);
    host.chosenFile = WriteTempFile("cp850-300.bin", file);
    Run([&] { return engine->StartSingleDownload(1, kCp850Row); });

    EXPECT_TRUE(Happened("set-up 00032000 0000012C"));
    EXPECT_EQ(line->requestedBlocks, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(line->stored["00032000"], file);
    EXPECT_EQ(host.log, (std::vector<LogLine>{{u"CP850 [Succeed]", false}}));
    EXPECT_EQ(host.maxima, (std::vector<std::pair<int, int>>{{2, 6}}));
    EXPECT_EQ(host.steps, (std::vector<std::pair<int, int>>{{1, 6}, {2, 6}}));
    EXPECT_EQ(host.itemTexts.front(),
              std::make_pair(std::u16string(u"Download CP850"), std::u16string(u"1 of  1")));
    EXPECT_EQ(LastBox(), (Box{u"Done! [Succeed 1 / Failed 0]", MsgIcon::Information}));
    EXPECT_EQ(host.enabledStates, (std::vector<bool>{false, true}));
    EXPECT_EQ(Result().end, JobEnd::Done);
    const auto events = line->Events();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
              (std::vector<std::string>{"display speed 9600", "port speed 9600", "close"}));
    EXPECT_FALSE(line->open);
}

TEST_F(QueueJobs, TheLastBlockIsFilledUpWithZeros) {
    // 44 bytes of the item's end in the second block, then 212 zero bytes.
    const std::string file = Pattern(300, 7);
    host.chosenFile = WriteTempFile("cp850-pad.bin", file);
    Run([&] { return engine->StartSingleDownload(1, kCp850Row); });
    // The line keeps what arrived, padding included, up to the item's size; the stored item
    // equals the file only if the answer carried bytes 257 to 300 at the start of block 1.
    EXPECT_EQ(line->stored["00032000"], file);
    EXPECT_EQ(engine->State().DownloadCrcBytes, Crc16Bytes(Crc16OfText(file)));
    EXPECT_EQ(engine->State().DownloadSizeHex, "0000012C");
}

struct RowCase {
    int modelRow;
    bool supported;
};

class NoFlashAddress : public QueueJobs, public ::testing::WithParamInterface<RowCase> {};

TEST_P(NoFlashAddress, FixedAddressModelsLogNotSupported) {
    host.chosenFile = WriteTempFile("cp437-40.bin", Pattern(600));
    Run([&] { return engine->StartSingleDownload(GetParam().modelRow, 1); });  // "CP437_40x40"
    if (GetParam().supported) {
        EXPECT_TRUE(
            Happened("make-file 437_40x40.bin 600 " + std::to_string(Crc16OfText(Pattern(600)))));
        EXPECT_EQ(host.log, (std::vector<LogLine>{{u"CP437_40x40 [Succeed]", false}}));
        EXPECT_EQ(LastBox().text, u"Done! [Succeed 1 / Failed 0]");
    } else {
        EXPECT_EQ(host.log, (std::vector<LogLine>{{u"CP437_40x40 [Failed]:not suport", true}}));
        EXPECT_EQ(LastBox().text, u"Done! [Succeed 0 / Failed 0]");
        EXPECT_TRUE(line->writes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, NoFlashAddress,
                         ::testing::Values(RowCase{0, false}, RowCase{1, false}, RowCase{2, false},
                                           RowCase{3, true}, RowCase{4, false}, RowCase{5, true},
                                           RowCase{6, true}),
                         [](const auto& p) { return "Row" + std::to_string(p.param.modelRow); });

TEST_F(QueueJobs, FontDownloadOnRow0CountsAWrongEndCrcAsFailedAndGoesOn) {
    line->wrongCrcFor = {"00032000"};  // CP850
    Run([&] { return engine->StartFontDownload(0); });

    const std::vector<LogLine> notSupported = {{u"CP437_40x40 [Failed]:not suport", true},
                                               {u"CP936_GBK [Failed]:not suport", true},
                                               {u"big52gbk [Failed]:not suport", true}};
    std::vector<LogLine> errors;
    int succeeded = 0;
    for (const LogLine& l : host.log) {
        if (l.isError) {
            errors.push_back(l);
        } else {
            ++succeeded;
        }
    }
    EXPECT_EQ(succeeded, 73);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], notSupported[0]);
    EXPECT_EQ(errors[1], (LogLine{u"CP850 [Failed]:CRC check error", true}));
    EXPECT_EQ(errors[2], notSupported[1]);
    EXPECT_EQ(errors[3], notSupported[2]);
    EXPECT_EQ(host.log.back(), (LogLine{u"big52gbk [Failed]:not suport", true}));
    EXPECT_EQ(LastBox(), (Box{u"Done! [Succeed 73 / Failed 1]", MsgIcon::Information}));
    // The queue went on after the failed item: the fonts behind it are in the flash.
    EXPECT_EQ(line->stored["0015E000"].size(), 36864u);  // CP852, the item after CP850
    EXPECT_EQ(line->stored["003F1000"].size(), 768u);    // mini_RUSSIA, the last font
    EXPECT_EQ(engine->State().DownloadTotal, 77);
    EXPECT_EQ(engine->State().DownloadCount, 74);
    EXPECT_EQ(host.itemTexts.back().second, u"74 of  77");
    EXPECT_EQ(engine->State().JobReport, u"Download: \r\n\r\n");
}

TEST_F(QueueJobs, MakeFileSendsPiecesOf256AndAnEmptyLastOne) {
    const std::string file = Pattern(512, 3);
    host.chosenFile = WriteTempFile("cp850-512.bin", file);
    Run([&] { return engine->StartSingleDownload(5, kCp850Row); });

    EXPECT_TRUE(Happened("make-file 850_80x40.bin 512 " + std::to_string(Crc16OfText(file))));
    EXPECT_EQ(line->pieceSizes, (std::vector<std::size_t>{256, 256, 0}));
    EXPECT_EQ(line->stored["850_80x40.bin"], file);
    EXPECT_EQ(host.maxima, (std::vector<std::pair<int, int>>{{3, 6}}));
    EXPECT_EQ(host.steps, (std::vector<std::pair<int, int>>{{1, 6}, {2, 6}, {3, 6}}));
    EXPECT_EQ(host.log, (std::vector<LogLine>{{u"CP850 [Succeed]", false}}));
    EXPECT_EQ(LastBox().text, u"Done! [Succeed 1 / Failed 0]");
}

TEST_F(QueueJobs, TheCrcReportIsAwaitedOnlyAfterTheLineCouldCarryTheFile) {
    // 115200 bytes take 10 s on a 115200-baud line, whatever the driver buffered at once.
    host.chosenFile = WriteTempFile("cp850-wire.bin", Pattern(115200));
    Run([&] { return engine->StartSingleDownload(5, kCp850Row); });
    EXPECT_EQ(host.log, (std::vector<LogLine>{{u"CP850 [Succeed]", false}}));
    const auto waited = line->reportAt - line->firstPieceAt;
    EXPECT_GE(waited, std::chrono::milliseconds(10500));
    EXPECT_LT(waited, std::chrono::milliseconds(10600));
}

TEST_F(QueueJobs, AReportThatArrivesEarlyEndsTheWaitForTheLine) {
    line->reportOnLastPiece = true;
    host.chosenFile = WriteTempFile("cp850-early.bin", Pattern(115200));
    Run([&] { return engine->StartSingleDownload(5, kCp850Row); });
    EXPECT_EQ(host.log, (std::vector<LogLine>{{u"CP850 [Succeed]", false}}));
    const auto waited = line->reportAt - line->firstPieceAt;
    EXPECT_GE(waited, std::chrono::milliseconds(500));
    EXPECT_LT(waited, std::chrono::milliseconds(600));
}

TEST_F(QueueJobs, MakeFileWithoutCrcReportFailsTheItem) {
    line->noCrcReport = true;
    host.chosenFile = WriteTempFile("cp850-nocrc.bin", Pattern(1000));
    Run([&] { return engine->StartSingleDownload(6, kCp850Row); });
    EXPECT_EQ(host.log, (std::vector<LogLine>{{u"CP850 [Failed]:CRC check error", true}}));
    EXPECT_EQ(LastBox(), (Box{u"Done! [Succeed 0 / Failed 1]", MsgIcon::Information}));
    EXPECT_EQ(Result().failed, 1);
}

TEST_F(QueueJobs, FontDownloadOnRow3SendsAll77ItemsAsFiles) {
    Run([&] { return engine->StartFontDownload(3); });
    EXPECT_EQ(LastBox().text, u"Done! [Succeed 77 / Failed 0]");
    EXPECT_EQ(line->stored.size(), 77u);
    EXPECT_EQ(line->stored["936_gbk_40x40.bin"].size(), 4813200u);
    EXPECT_EQ(line->stored["big52gbk.bin"].size(), 48132u);
    EXPECT_EQ(line->stored["437_40x40.bin"].size(), 51200u);
    for (const LogLine& l : host.log) {
        EXPECT_FALSE(l.isError) << std::string(l.text.begin(), l.text.end());
    }
    EXPECT_EQ(host.log.size(), 76u);  // the table gets no line of its own
}

TEST_F(QueueJobs, SingleDownloadOfAFileThatCannotBeReadSendsNothing) {
    host.chosenFile = "/nonexistent/zoptra/file.bin";
    Run([&] { return engine->StartSingleDownload(1, kCp850Row); });
    EXPECT_EQ(LastBox(), (Box{u"Done! [Succeed 0 / Failed 0]", MsgIcon::Information}));
    EXPECT_TRUE(host.log.empty());
    EXPECT_FALSE(Happened("set-up 00032000 0000012C"));
}

TEST_F(QueueJobs, GarbageBetweenFramesDoesNotStallTheQueue) {
    line->junkBetweenFrames = "\x78\x79\x0D\x0A";
    host.chosenFile = WriteTempFile("cp850-junk.bin", Pattern(2000));
    Run([&] { return engine->StartSingleDownload(0, kCp850Row); });
    EXPECT_EQ(host.log, (std::vector<LogLine>{{u"CP850 [Succeed]", false}}));
    EXPECT_EQ(line->stored["00032000"], Pattern(2000));
}

TEST_F(QueueJobs, TwoRequestsInOneChunkAreBothAnswered) {
    line->requestTwiceAtOnce = true;
    host.chosenFile = WriteTempFile("cp850-two.bin", Pattern(2000, 5));
    Run([&] { return engine->StartSingleDownload(0, kCp850Row); });
    EXPECT_EQ(line->requestedBlocks, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(line->stored["00032000"], Pattern(2000, 5));
    EXPECT_EQ(LastBox().text, u"Done! [Succeed 1 / Failed 0]");
}

TEST_F(QueueJobs, TheWatchdogEndsAJobWhoseDisplayStopsAsking) {
    line->stopAfterBlock = 1;
    ASSERT_TRUE(engine->StartFontDownload(1));
    // Block 1 answered; the display asks nothing more, and the watchdog waits its 10 s.
    ASSERT_TRUE(RunUntil([&] { return line->answeredBlocks.size() == 2; }));
    EXPECT_TRUE(watchdog->armed);
    EXPECT_EQ(watchdog->lastInterval, std::chrono::milliseconds(10000));
    EXPECT_FALSE(host.Finished());
    ASSERT_TRUE(watchdog->Fire());
    ASSERT_EQ(host.results.size(), 1u);
    EXPECT_EQ(Result().end, JobEnd::TimedOut);
    EXPECT_EQ(LastBox(), (Box{u"Download: \r\n\r\nTime Out!", MsgIcon::Error}));
    EXPECT_EQ(host.enabledStates, (std::vector<bool>{false, true}));
    EXPECT_FALSE(line->open);
    // The display is left at the transfer speed.
    const auto events = line->Events();
    EXPECT_EQ(events.back(), "close");
    EXPECT_EQ(std::count(events.begin(), events.end(), "display speed 9600"), 0);
    EXPECT_FALSE(engine->IsBusy());

    // The engine takes the next job.
    line->stopAfterBlock = -1;
    host.results.clear();
    host.chosenFile = WriteTempFile("after-timeout.bin", Pattern(700));
    Run([&] { return engine->StartSingleDownload(1, kCp850Row); });
    EXPECT_EQ(LastBox().text, u"Done! [Succeed 1 / Failed 0]");
}

TEST_F(QueueJobs, ALineThatClosesDuringBlockRequestsEndsTheJob) {
    line->hangUpAfterBlock = 2;
    host.chosenFile = WriteTempFile("cp850-hup.bin", Pattern(5000));
    Run([&] { return engine->StartSingleDownload(1, kCp850Row); });
    EXPECT_EQ(Result().end, JobEnd::Failed);
    EXPECT_EQ(LastBox(), (Box{u"Serial port disconnected !", MsgIcon::Error}));
    EXPECT_EQ(host.enabledStates, (std::vector<bool>{false, true}));
    EXPECT_FALSE(line->open);
    EXPECT_FALSE(engine->IsBusy());
}

struct BrokenOffCase {
    const char* name;
    int modelRow;
    int hangUpAfterBlock;
    int hangUpAtSetUp = -1;  // or while an item's set-up waits for its answer
};

class BrokenOff : public QueueJobs, public ::testing::WithParamInterface<BrokenOffCase> {};

// A display that vanishes in the middle of Font Download: after the error box the log ends
// with how many of the job's items were never sent, and the result carries the count. The same
// whether a block's write or the exchange that sets up the next item finds the line gone.
TEST_P(BrokenOff, FontDownloadSaysHowManyItemsWereNotSent) {
    line->hangUpAfterBlock = GetParam().hangUpAfterBlock;
    line->hangUpAtSetUp = GetParam().hangUpAtSetUp;
    Run([&] { return engine->StartFontDownload(GetParam().modelRow); });
    EXPECT_EQ(Result().end, JobEnd::Failed);
    EXPECT_EQ(LastBox(), (Box{u"Serial port disconnected !", MsgIcon::Error}));
    int taken = 0;  // the marked items the model has a place for
    for (int pos = 0; pos < kEndMarkPos; ++pos) {
        taken += engine->State().DownList[static_cast<std::size_t>(pos)] &&
                         !IsNotSupported(GetParam().modelRow, pos)
                     ? 1
                     : 0;
    }
    // Every one of them either arrived, failed or was never sent.
    EXPECT_GT(Result().notSent, 0);
    EXPECT_EQ(Result().succeeded + Result().failed + Result().notSent, taken);
    ASSERT_FALSE(host.log.empty());
    EXPECT_EQ(host.log.back(),
              (LogLine{u"Job broken off: " + Latin1ToText(std::to_string(Result().notSent)) +
                           u" items not sent",
                       true}));
}

INSTANTIATE_TEST_SUITE_P(Flows, BrokenOff,
                         ::testing::Values(BrokenOffCase{"BlockRequests", 0, 3},
                                           BrokenOffCase{"MakeFile", 5, 3},
                                           BrokenOffCase{"BlockRequestsSetUp", 0, -1, 2},
                                           BrokenOffCase{"MakeFileSetUp", 5, -1, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(QueueJobs, OneItemBrokenOffIsOneItemNotSent) {
    line->hangUpAfterBlock = 2;
    host.chosenFile = WriteTempFile("cp850-broken-off.bin", Pattern(5000));
    Run([&] { return engine->StartSingleDownload(1, kCp850Row); });
    EXPECT_EQ(Result().notSent, 1);
    ASSERT_FALSE(host.log.empty());
    EXPECT_EQ(host.log.back(), (LogLine{u"Job broken off: 1 item not sent", true}));
}

TEST_F(QueueJobs, ALineThatClosesDuringAFileEndsTheJob) {
    line->hangUpAfterBlock = 1;
    host.chosenFile = WriteTempFile("cp850-hup-file.bin", Pattern(5000));
    Run([&] { return engine->StartSingleDownload(5, kCp850Row); });
    EXPECT_EQ(Result().end, JobEnd::Failed);
    EXPECT_EQ(LastBox(), (Box{u"Serial port disconnected !", MsgIcon::Error}));
    // The worker stopped at the first write that failed.
    EXPECT_EQ(line->pieceSizes.size(), 2u);
    EXPECT_EQ(host.enabledStates, (std::vector<bool>{false, true}));
}

struct FlowStartCase {
    const char* name;
    int modelRow;
    std::u16string text;
};

class FlowStartFails : public QueueJobs, public ::testing::WithParamInterface<FlowStartCase> {};

TEST_P(FlowStartFails, EndsTheJobWithItsTextAndSwitchesTheLineBack) {
    const FlowStartCase& c = GetParam();
    line->startDownloadResult = Status::Fail(c.text);
    line->makeFileResult = Status::Fail(c.text);
    host.chosenFile = WriteTempFile("cp850-fail.bin", Pattern(700));
    Run([&] { return engine->StartSingleDownload(c.modelRow, kCp850Row); });
    EXPECT_EQ(Result().end, JobEnd::Failed);
    EXPECT_EQ(LastBox(), (Box{c.text, MsgIcon::Error}));
    const auto events = line->Events();
    EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
              (std::vector<std::string>{"display speed 9600", "port speed 9600", "close"}));
    EXPECT_EQ(host.enabledStates, (std::vector<bool>{false, true}));
    EXPECT_GE(host.endProgressCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Flows, FlowStartFails,
                         ::testing::Values(FlowStartCase{"SetUp", 1,
                                                         u"Download service setup failed !"},
                                           FlowStartCase{"MakeFile", 3, u"Make Flie failed !"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(QueueJobs, RefusedAuthenticationSendsNothing) {
    line->checkResult = Status::Fail(u"Check failed !");
    Run([&] { return engine->StartFontDownload(0); });
    EXPECT_EQ(Result().end, JobEnd::NotStarted);
    EXPECT_EQ(host.boxes, (std::vector<Box>{{u"Check failed !", MsgIcon::Error}}));
    EXPECT_EQ(line->Events(), (std::vector<std::string>{"check"}));
    EXPECT_TRUE(host.enabledStates.empty());
}

TEST_F(QueueJobs, ADisplayThatDoesNotAnswerStopsThePreamble) {
    line->waitDeviceResults = {Status::Fail(u"Failed to read data")};
    Run([&] { return engine->StartFontDownload(0); });
    EXPECT_EQ(Result().end, JobEnd::NotStarted);
    EXPECT_EQ(LastBox(), (Box{u"Not found the devies!Failed to read data", MsgIcon::Error}));
    EXPECT_EQ(line->Events(), (std::vector<std::string>{"check", "open", "probe", "close"}));
}

TEST_F(QueueJobs, PictureJobSendsOnlyTheMarkedSlotAsRgb565OnRow1) {
    const Pixels picture(480, 272, Argb(255, 255, 0, 0));
    host.pictures[76] = picture;
    Run([&] { return engine->StartPictureDownload(1, {76}); });
    EXPECT_EQ(line->stored.size(), 1u);
    const std::string& stored = line->stored["005B7000"];  // "Picture_1", position 80
    ASSERT_EQ(stored.size(), 480u * 272u * 2u);
    EXPECT_EQ(stored.substr(0, 2), "\x00\xF8"s);  // pure red, low byte first
    EXPECT_TRUE(host.log.empty());                // pictures get no log line
    EXPECT_EQ(LastBox().text, u"Done! [Succeed 1 / Failed 0]");
    EXPECT_EQ(host.beginKinds, (std::vector<ProgressKind>{ProgressKind::Pictures}));
    EXPECT_EQ(engine->State().JobReport, u"Download: \r\n\r\n");
}

TEST_F(QueueJobs, PictureJobSendsJpegFilesOnRow5) {
    const Pixels picture(800, 480, Argb(255, 0, 128, 255));
    host.pictures[76] = picture;
    host.pictures[86] = Pixels(800, 360, kOpaqueBlack);
    Run([&] { return engine->StartPictureDownload(5, {76, 86}); });
    ASSERT_EQ(line->stored.size(), 2u);
    EXPECT_EQ(line->stored["P1.jpg"].substr(0, 2), "\xFF\xD8"s);
    EXPECT_EQ(line->stored["Guest.jpg"].substr(0, 2), "\xFF\xD8"s);
    EXPECT_EQ(LastBox().text, u"Done! [Succeed 2 / Failed 0]");
}

// A picture made for another model's slot (a 480 x 272 picture kept after connecting to an
// 800 x 480 model) is refused with a red line; the slots that fit still go.
TEST_F(QueueJobs, PictureJobRefusesASlotPictureOfAnotherSize) {
    host.pictures[76] = Pixels(480, 272, kOpaqueBlack);
    host.pictures[77] = Pixels(800, 480, Argb(255, 0, 0, 255));
    Run([&] { return engine->StartPictureDownload(2, {76, 77}); });
    EXPECT_EQ(line->stored.size(), 1u);
    EXPECT_EQ(line->stored.count("005B7000"), 0u) << "Picture_1 is not sent";
    EXPECT_EQ(host.log, (std::vector<testing::LogLine>{
                            {u"Picture_1 [Failed]:the picture is 480*272, this display takes "
                             u"800*480",
                             true}}));
    EXPECT_EQ(LastBox().text, u"Done! [Succeed 1 / Failed 0]");
}

TEST_F(QueueJobs, PictureJobSwitchesBackWhenTheDisplayIsLostAtTheTransferSpeed) {
    host.pictures[76] = Pixels(480, 272, kOpaqueBlack);
    line->waitDeviceResults = {Status::Ok(), Status::Fail(u"Failed to read data")};
    Run([&] { return engine->StartPictureDownload(1, {76}); });
    EXPECT_EQ(Result().end, JobEnd::NotStarted);
    EXPECT_EQ(LastBox(), (Box{u"Failed to read data", MsgIcon::Error}));
    const auto events = line->Events();
    EXPECT_EQ(
        std::vector<std::string>(events.end() - 4, events.end()),
        (std::vector<std::string>{"probe", "display speed 9600", "port speed 9600", "close"}));
    EXPECT_EQ(host.enabledStates, (std::vector<bool>{false, true}));
    EXPECT_TRUE(line->stored.empty());
}

// The key file's warning of the authentication reaches the operator as an error line of the
// job's log: on a job that runs, and before the box of one that cannot start.
TEST_F(QueueJobs, TheKeyFileWarningIsAnErrorLineOfTheJob) {
    const std::u16string warning =
        u"/home/op/.config/zoptra/display-keys.conf is readable by other users; restrict it "
        u"with chmod 600";
    line->keyFileWarning = warning;
    host.chosenFile = WriteTempFile("warned.bin", Pattern(300));
    Run([&] { return engine->StartSingleDownload(1, kCp850Row); });
    EXPECT_EQ(host.log, (std::vector<LogLine>{{warning, true}, {u"CP850 [Succeed]", false}}));
    EXPECT_EQ(Result().end, JobEnd::Done);

    host.results.clear();
    host.log.clear();
    line->openResult = Status::Fail(u" Error opening serial port!");
    Run([&] { return engine->StartFontDownload(1); });
    EXPECT_EQ(host.log, (std::vector<LogLine>{{warning, true}}));
    EXPECT_EQ(LastBox(), (Box{u" Error opening serial port!", MsgIcon::Error}));

    // Without a warning, no line.
    host.results.clear();
    host.log.clear();
    line->keyFileWarning.clear();
    Run([&] { return engine->StartFontDownload(1); });
    EXPECT_TRUE(host.log.empty());
}

// What the line says about itself once the job has opened it (an adapter whose latency timer
// could not be lowered) is one plain line of the job's log, before the items.
TEST_F(QueueJobs, TheLineNoteIsOnePlainLineOfTheJob) {
    const std::u16string note =
        u"The adapter holds received bytes for 16 ms (/sys/class/tty/ttyUSB0/device/"
        u"latency_timer); at 1 ms this transfer would run at about 0.85 of the line rate "
        u"instead of 0.54.";
    line->lineNote = note;
    host.chosenFile = WriteTempFile("noted.bin", Pattern(300));
    Run([&] { return engine->StartSingleDownload(1, kCp850Row); });
    EXPECT_EQ(host.log, (std::vector<LogLine>{{note, false}, {u"CP850 [Succeed]", false}}));
    EXPECT_EQ(Result().end, JobEnd::Done);

    // A job that cannot open the line has nothing to say about it.
    host.results.clear();
    host.log.clear();
    line->openResult = Status::Fail(u" Error opening serial port!");
    Run([&] { return engine->StartFontDownload(1); });
    EXPECT_TRUE(host.log.empty());
}

TEST_F(QueueJobs, OneJobAtATime) {
    line->stopAfterBlock = 0;
    host.chosenFile = WriteTempFile("busy.bin", Pattern(1000));
    ASSERT_TRUE(engine->StartSingleDownload(1, kCp850Row));
    EXPECT_TRUE(engine->IsBusy());
    EXPECT_FALSE(engine->StartFontDownload(1));
    EXPECT_FALSE(engine->StartFirmwareUpdate(1));
    ASSERT_TRUE(RunUntil([&] { return line->answeredBlocks.size() == 1; }));
    ASSERT_TRUE(watchdog->Fire());
    EXPECT_EQ(host.results.size(), 1u);
    EXPECT_EQ(Result().end, JobEnd::TimedOut);
    EXPECT_EQ(std::count(host.boxes.begin(), host.boxes.end(),
                         Box{u"Do you want to upgrade the firmware?", MsgIcon::Question}),
              0);
}

TEST_F(QueueJobs, SlotsWithoutAPictureAreSkippedSilently) {
    Run([&] { return engine->StartPictureDownload(1, {73, 74}); });
    EXPECT_EQ(host.slotsAsked, (std::vector<int>{73, 74}));
    EXPECT_TRUE(line->stored.empty());
    EXPECT_EQ(LastBox().text, u"Done! [Succeed 0 / Failed 0]");
}

TEST_F(QueueJobs, PictureJobWithoutSlotsDoesNothing) {
    EXPECT_FALSE(engine->StartPictureDownload(1, {}));
    EXPECT_FALSE(engine->StartPictureDownload(1, {12, 99}));
    EXPECT_TRUE(line->Events().empty());
    EXPECT_TRUE(host.results.empty());
}

TEST_F(QueueJobs, APictureRowFromTheServiceTabBeforeAnyPictureJobGoesOutAsRgb565) {
    const Pixels picture(120, 40, Argb(255, 0, 0, 255));
    host.pictures[74] = picture;
    Run([&] { return engine->StartSingleDownload(0, 77); });  // "logo_Head", slot 74
    const std::string& stored = line->stored["00F43000"];
    ASSERT_EQ(stored.size(), 120u * 40u * 2u);
    EXPECT_EQ(stored.substr(0, 2), "\x1F\x00"s);
}

struct FirmwareCase {
    const char* name;
    int modelRow;
    std::uint32_t version;
    std::vector<std::string> expected;  // events that must happen
    std::vector<LogLine> log;
    std::u16string done;
};

class FirmwareUpdate : public QueueJobs, public ::testing::WithParamInterface<FirmwareCase> {};

TEST_P(FirmwareUpdate, SendsTheImageByTheModelsFlow) {
    const FirmwareCase& c = GetParam();
    line->firmwareVersion = c.version;
    Run([&] { return engine->StartFirmwareUpdate(c.modelRow); });
    EXPECT_EQ(host.boxes.front(),
              (Box{u"Do you want to upgrade the firmware?", MsgIcon::Question}));
    for (const std::string& event : c.expected) {
        EXPECT_TRUE(Happened(event)) << event;
    }
    EXPECT_EQ(host.log, c.log);
    EXPECT_EQ(LastBox(), (Box{c.done, MsgIcon::Information}));
    const auto image = BuiltinResourceBytes("TQ410MK");
    ASSERT_TRUE(image.has_value());
    const std::string key = (c.modelRow == 3 || c.modelRow == 5) ? "firmware.bin"
                            : c.modelRow == 2                    ? "firmware"
                                                                 : "00000000";
    EXPECT_EQ(line->stored[key], std::string(*image));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FirmwareUpdate,
    ::testing::Values(
        FirmwareCase{"Row0Version11",
                     0,
                     11,
                     {"check", "restart", "probe and close", "set-up 00000000 00041200"},
                     {{u"big52gbk [Failed]:not suport", true}},
                     u"Done! [Succeed 1 / Failed 0]"},
        FirmwareCase{
            "Row2", 2, 14, {"check", "restart", "wake-up"}, {}, u"Done! [Succeed 1 / Failed 0]"},
        FirmwareCase{"Row3Version11",
                     3,
                     11,
                     {"make-file big52gbk.bin 48132 " +
                          std::to_string(Crc16OfText(*BuiltinResourceBytes("BIG52GBK"))),
                      "make-file firmware.bin 266752 " +
                          std::to_string(Crc16OfText(*BuiltinResourceBytes("TQ410MK")))},
                     {},
                     u"Done! [Succeed 2 / Failed 0]"},
        FirmwareCase{"Row5Version13",
                     5,
                     13,
                     {"make-file firmware.bin 266752 " +
                      std::to_string(Crc16OfText(*BuiltinResourceBytes("TQ410MK")))},
                     {},
                     u"Done! [Succeed 1 / Failed 0]"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(QueueJobs, Row2AnnouncesTheImageAndShowsFirmwareUpdating) {
    Run([&] { return engine->StartFirmwareUpdate(2); });
    const std::string image(*BuiltinResourceBytes("TQ410MK"));
    std::string expected = "ACT=1,L=002,\x00\x04\x12\x00"s + Crc16Bytes(Crc16OfText(image));
    expected += Crc16Bytes(Crc16OfText(expected));
    EXPECT_EQ(line->announcement, expected);
    EXPECT_EQ(line->announcement.size(), 20u);
    EXPECT_EQ(host.itemTexts, (std::vector<std::pair<std::u16string, std::u16string>>{
                                  {u"Firmware Updating......", u"1 of  1"}}));
    EXPECT_EQ(host.maxima, (std::vector<std::pair<int, int>>{{1043, 0}}));
    EXPECT_EQ(engine->State().DownloadCount, 0);
    EXPECT_EQ(line->requestedBlocks.size(), 1042u);
}

TEST_F(QueueJobs, Row3Version11CountsTwoItems) {
    line->firmwareVersion = 11;
    Run([&] { return engine->StartFirmwareUpdate(3); });
    ASSERT_EQ(host.itemTexts.size(), 2u);
    EXPECT_EQ(host.itemTexts[0],
              std::make_pair(std::u16string(u"Download big52gbk"), std::u16string(u"1 of  2")));
    EXPECT_EQ(host.itemTexts[1],
              std::make_pair(std::u16string(u"Download firmware"), std::u16string(u"2 of  2")));
    EXPECT_FALSE(Happened("restart"));
}

TEST_F(QueueJobs, ModelsWithoutAnImageEndTheUpdateBeforeAnythingIsSent) {
    for (const int row : {4, 6}) {
        host.results.clear();
        host.boxes.clear();
        Run([&] { return engine->StartFirmwareUpdate(row); });
        EXPECT_EQ(Result().end, JobEnd::NotStarted);
        ASSERT_EQ(host.boxes.size(), 2u);
        EXPECT_EQ(host.boxes[1].icon, MsgIcon::Error);
        EXPECT_NE(host.boxes[1].text.find(row == 4 ? u"TQ630--MK" : u"TQ630-MK"),
                  std::u16string::npos);
    }
    EXPECT_TRUE(line->Events().empty());
    EXPECT_TRUE(host.enabledStates.empty());
}

TEST_F(QueueJobs, AnsweringNoSendsNothing) {
    host.answer = MsgAnswer::No;
    Run([&] { return engine->StartFirmwareUpdate(0); });
    EXPECT_EQ(Result().end, JobEnd::Declined);
    EXPECT_TRUE(line->Events().empty());
}

TEST_F(QueueJobs, AFailedWakeUpEndsTheUpdate) {
    line->upgradeReadyResult = Status::Fail(u"Upgrade Failed: Time out 1!");
    Run([&] { return engine->StartFirmwareUpdate(2); });
    EXPECT_EQ(Result().end, JobEnd::Failed);
    EXPECT_EQ(LastBox(), (Box{u"Upgrade Failed: Time out 1!", MsgIcon::Error}));
    const auto events = line->Events();
    EXPECT_EQ(events.back(), "close");
}

}  // namespace
}  // namespace zoptra::testing

// Jobs end to end: the engine on the tool's serial layer and protocol, through a pseudo-terminal,
// against the virtual display. One test per flow and model family, and the faults of a display
// that misbehaves.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/Crc16.h"
#include "engine/DisplayLine.h"
#include "engine/Engine.h"
#include "protocol/LcdPort.h"
#include "resources/BuiltinResources.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/tools/vdisplay/KeyedDisplays.h"
#include "tools/vdisplay/VirtualDisplay.h"

namespace zoptra::testing {
namespace {

using namespace std::string_literals;

constexpr int kCp850Row = 5;  // position 6, flash address 00032000, file 850_80x40.bin

class VirtualDisplayJobs : public ::testing::Test {
  protected:
    void TearDown() override {
        engine.reset();
        LcdClose(link);
        display.reset();
    }

    // Starts a display of the model row and points the tool's connection values at it.
    void StartDisplay(int row, DisplayFaults faults = {}, unsigned version = 14) {
        VirtualDisplayOptions options;
        options.modelName = std::string(kVirtualModelNames[static_cast<std::size_t>(row)]);
        options.firmwareVersion = version;
        options.baud = 19200;
        options.faults = faults;
        options.registerPort = false;
        display = keyed.Start(options, &link.settings);
        ASSERT_NE(display, nullptr);
        auto ownedWatchdog = std::make_unique<ManualWatchdog>();
        watchdog = ownedWatchdog.get();
        engine = std::make_unique<Engine>(host, MakeProtocolLine(link), std::move(ownedWatchdog));
        modelRow = row;
    }

    template <class Start>
    void Run(Start start) {
        if (start()) {
            ASSERT_TRUE(RunUntilFinished(host)) << "the job did not end";
        }
        ASSERT_EQ(host.results.size(), 1u);
    }

    Box LastBox() const { return host.boxes.empty() ? Box{} : host.boxes.back(); }
    const JobResult& Result() const { return host.results.back(); }

    test::KeyedDisplays keyed;
    RecordingHost host;
    std::unique_ptr<VirtualDisplay> display;
    zoptra::Line link;
    ManualWatchdog* watchdog = nullptr;
    std::unique_ptr<Engine> engine;
    int modelRow = 0;
};

class BlockRequestRows : public VirtualDisplayJobs, public ::testing::WithParamInterface<int> {};

TEST_P(BlockRequestRows, AFontItemGoesToItsFlashAddress) {
    StartDisplay(GetParam());
    const std::string file = Pattern(36864, 11);
    host.chosenFile = WriteTempFile("cp850-block.bin", file);
    Run([&] { return engine->StartSingleDownload(modelRow, kCp850Row); });
    EXPECT_EQ(host.log, (std::vector<LogLine>{{u"CP850 [Succeed]", false}}));
    EXPECT_EQ(LastBox(), (Box{u"Done! [Succeed 1 / Failed 0]", MsgIcon::Information}));
    EXPECT_EQ(display->Flash()[0x00032000], file);
    // Back at the operator's speed, the port closed.
    EXPECT_EQ(display->LineBaud(), 19200u);
    EXPECT_EQ(link.display, nullptr);
}

TEST_P(BlockRequestRows, AnItemWithoutFlashAddressIsNotSupported) {
    StartDisplay(GetParam());
    host.chosenFile = WriteTempFile("gbk.bin", Pattern(1000));
    Run([&] { return engine->StartSingleDownload(modelRow, 16); });  // "CP936_GBK"
    EXPECT_EQ(host.log, (std::vector<LogLine>{{u"CP936_GBK [Failed]:not suport", true}}));
    EXPECT_EQ(LastBox().text, u"Done! [Succeed 0 / Failed 0]");
    EXPECT_TRUE(display->Flash().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, BlockRequestRows, ::testing::Values(0, 1),
                         [](const auto& p) { return "Row" + std::to_string(p.param); });

class FileRows : public VirtualDisplayJobs, public ::testing::WithParamInterface<int> {};

TEST_P(FileRows, AFontItemIsStoredAsItsFile) {
    StartDisplay(GetParam());
    const std::string file = Pattern(102400, 12);
    host.chosenFile = WriteTempFile("cp850-file.bin", file);
    Run([&] { return engine->StartSingleDownload(modelRow, kCp850Row); });
    EXPECT_EQ(host.log, (std::vector<LogLine>{{u"CP850 [Succeed]", false}}));
    EXPECT_EQ(LastBox(), (Box{u"Done! [Succeed 1 / Failed 0]", MsgIcon::Information}));
    EXPECT_EQ(display->Files()["850_80x40.bin"], file);
    EXPECT_EQ(display->LineBaud(), 19200u);
}

INSTANTIATE_TEST_SUITE_P(Rows, FileRows, ::testing::Values(3, 5, 6),
                         [](const auto& p) { return "Row" + std::to_string(p.param); });

TEST_F(VirtualDisplayJobs, FirmwareFlowOnRow2ChangesTheVersion) {
    StartDisplay(2, {}, 12);
    Run([&] { return engine->StartFirmwareUpdate(modelRow); });
    EXPECT_EQ(LastBox(), (Box{u"Done! [Succeed 1 / Failed 0]", MsgIcon::Information}));
    EXPECT_EQ(display->FirmwareVersion(), 14u);
    EXPECT_EQ(host.itemTexts.front().first, u"Firmware Updating......");
}

TEST_F(VirtualDisplayJobs, FirmwareOnRow5AtVersion13IsOneFile) {
    StartDisplay(5, {}, 13);
    Run([&] { return engine->StartFirmwareUpdate(modelRow); });
    EXPECT_EQ(LastBox().text, u"Done! [Succeed 1 / Failed 0]");
    EXPECT_EQ(display->Files().count("firmware.bin"), 1u);
    EXPECT_EQ(display->Files().count("big52gbk.bin"), 0u);
}

TEST_F(VirtualDisplayJobs, AWrongEndCrcFailsEachItemAndTheQueueGoesOn) {
    DisplayFaults faults;
    faults.wrongEndCrc = true;
    StartDisplay(3, faults, 11);
    Run([&] { return engine->StartFirmwareUpdate(modelRow); });
    EXPECT_EQ(LastBox().text, u"Done! [Succeed 0 / Failed 2]");
    EXPECT_EQ(display->Files().count("big52gbk.bin"), 1u);
    EXPECT_EQ(display->Files().count("firmware.bin"), 1u);
}

TEST_F(VirtualDisplayJobs, AWrongEndFrameCrcIsLoggedForAFont) {
    DisplayFaults faults;
    faults.wrongEndCrc = true;
    StartDisplay(1, faults);
    host.chosenFile = WriteTempFile("cp850-crc.bin", Pattern(5000));
    Run([&] { return engine->StartSingleDownload(modelRow, kCp850Row); });
    EXPECT_EQ(host.log, (std::vector<LogLine>{{u"CP850 [Failed]:CRC check error", true}}));
    EXPECT_EQ(LastBox().text, u"Done! [Succeed 0 / Failed 1]");
}

TEST_F(VirtualDisplayJobs, GarbageAndABrokenHeadDoNotStallTheQueue) {
    DisplayFaults faults;
    faults.garbageBetweenFrames = "\x78\x79\x0D\x0A";
    faults.brokenHeadBeforeBlock = 3;
    StartDisplay(0, faults);
    const std::string file = Pattern(4000, 2);
    host.chosenFile = WriteTempFile("cp850-garbage.bin", file);
    Run([&] { return engine->StartSingleDownload(modelRow, kCp850Row); });
    EXPECT_EQ(host.log, (std::vector<LogLine>{{u"CP850 [Succeed]", false}}));
    EXPECT_EQ(display->Flash()[0x00032000], file);
}

TEST_F(VirtualDisplayJobs, ADisplayThatStopsAskingTimesOut) {
    DisplayFaults faults;
    faults.stopAfterBlock = 2;
    StartDisplay(1, faults);
    const Pixels picture(480, 272, Argb(255, 0, 255, 0));
    host.pictures[76] = picture;
    ASSERT_TRUE(engine->StartPictureDownload(modelRow, {76}));
    // Block 2 answered: the display asks nothing more, the watchdog runs out.
    ASSERT_TRUE(RunUntil([&] { return !host.steps.empty() && host.steps.back().first == 3; }));
    EXPECT_FALSE(host.Finished());
    ASSERT_TRUE(watchdog->Fire());
    ASSERT_EQ(host.results.size(), 1u);
    EXPECT_EQ(Result().end, JobEnd::TimedOut);
    EXPECT_EQ(LastBox(), (Box{u"Download: \r\n\r\nTime Out!", MsgIcon::Error}));
    EXPECT_EQ(host.enabledStates, (std::vector<bool>{false, true}));
    EXPECT_EQ(link.display, nullptr);
    EXPECT_EQ(display->LineBaud(), 115200u);  // the display is left at the transfer speed
}

TEST_F(VirtualDisplayJobs, AnAbortedJobLeavesTheDisplayAtItsOwnSpeed) {
    // The display stops asking after block 3, so the job is surely still running when it is
    // broken off, however the progress steps are batched on a loaded machine.
    DisplayFaults faults;
    faults.stopAfterBlock = 3;
    StartDisplay(1, faults);
    const Pixels picture(480, 272, Argb(255, 0, 0, 255));
    host.pictures[76] = picture;
    ASSERT_TRUE(engine->StartPictureDownload(modelRow, {76}));
    ASSERT_TRUE(RunUntil([&] { return !host.steps.empty() && host.steps.back().first >= 3; }));
    ASSERT_EQ(display->LineBaud(), 115200u);
    engine->Abort();
    ASSERT_EQ(host.results.size(), 1u);
    EXPECT_EQ(Result().end, JobEnd::Failed);
    EXPECT_EQ(Result().message, u"Download interrupted!");
    EXPECT_EQ(link.display, nullptr);
    EXPECT_EQ(host.enabledStates, (std::vector<bool>{false, true}));
    // The display has taken the speed command and answers at 19200 again.
    ASSERT_TRUE(display->WaitQuiet());
    EXPECT_EQ(display->LineBaud(), 19200u);
    EXPECT_EQ(display->Flash().count(0x00673000), 0u);
}

// The tool's own line: a key file that others may read is named in the job's log as an error
// line (never a key); one for the owner alone is not.
TEST_F(VirtualDisplayJobs, AKeyFileOthersMayReadIsNamedInTheLog) {
    struct Case {
        std::filesystem::perms mode;
        bool warned;
    };
    using std::filesystem::perms;
    const Case cases[] = {
        {perms::owner_read | perms::owner_write | perms::group_read | perms::others_read, true},
        {perms::owner_read | perms::owner_write, false},
    };
    StartDisplay(1, DisplayFaults{});
    const std::string keyFile = keyed.KeyFile().string();
    for (const Case& c : cases) {
        std::filesystem::permissions(keyFile, c.mode);
        host.results.clear();
        host.log.clear();
        host.chosenFile = WriteTempFile("cp850-keys.bin", Pattern(600, 4));
        Run([&] { return engine->StartSingleDownload(modelRow, kCp850Row); });
        EXPECT_EQ(Result().end, JobEnd::Done);
        ASSERT_FALSE(host.log.empty());
        EXPECT_EQ(host.log.back(), (LogLine{u"CP850 [Succeed]", false}));
        if (c.warned) {
            ASSERT_EQ(host.log.size(), 2u);
            const LogLine& line = host.log.front();
            EXPECT_TRUE(line.isError);
            EXPECT_NE(line.text.find(std::u16string(keyFile.begin(), keyFile.end())),
                      std::u16string::npos);
            EXPECT_NE(line.text.find(u"chmod 600"), std::u16string::npos);
            const DisplayKeys keys = display->Keys();
            for (const std::string& key : {keys.challenge_key, keys.answer_key, keys.iv}) {
                ASSERT_FALSE(key.empty());
                EXPECT_EQ(line.text.find(std::u16string(key.begin(), key.end())),
                          std::u16string::npos);
            }
        } else {
            EXPECT_EQ(host.log.size(), 1u);
        }
    }
}

struct CloseCase {
    const char* name;
    int modelRow;
};

class LineClosed : public VirtualDisplayJobs, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(LineClosed, EndsTheJobWithAClearError) {
    DisplayFaults faults;
    faults.closeLineAfterBlock = 3;
    StartDisplay(GetParam().modelRow, faults);
    host.chosenFile = WriteTempFile("cp850-close.bin", Pattern(20000));
    Run([&] { return engine->StartSingleDownload(modelRow, kCp850Row); });
    EXPECT_EQ(Result().end, JobEnd::Failed);
    EXPECT_EQ(LastBox(), (Box{u"Serial port disconnected !", MsgIcon::Error}));
    EXPECT_EQ(host.enabledStates, (std::vector<bool>{false, true}));
    EXPECT_EQ(link.display, nullptr);
    EXPECT_FALSE(engine->IsBusy());
}

INSTANTIATE_TEST_SUITE_P(Flows, LineClosed,
                         ::testing::Values(CloseCase{"BlockRequests", 1}, CloseCase{"MakeFile", 5}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(VirtualDisplayJobs, PictureJobStoresRgb565OnRow1AndJpegOnRow6) {
    const Pixels picture(480, 272, Argb(255, 255, 0, 0));
    host.pictures[76] = picture;
    StartDisplay(1);
    Run([&] { return engine->StartPictureDownload(modelRow, {76}); });
    EXPECT_EQ(LastBox().text, u"Done! [Succeed 1 / Failed 0]");
    const std::string stored = display->Flash()[0x005B7000];
    ASSERT_EQ(stored.size(), 480u * 272u * 2u);
    EXPECT_EQ(stored.substr(0, 2), "\x00\xF8"s);
}

}  // namespace
}  // namespace zoptra::testing

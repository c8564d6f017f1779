// zoptra-cli's transfer jobs against virtual displays: the fonts on a display that stores by
// flash address and on one that stores files, a picture fitted to its slot, the JSON lines of a
// job, and two runs of the program at once on two displays.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include <QThread>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Clock.h"
#include "imaging/PictureDecode.h"
#include "resources/BuiltinResources.h"
#include "tests/app/cli/CliTestSupport.h"
#include "tests/core/TestNames.h"
#include "tests/imaging/TestPictures.h"

namespace zoptra::cli::testing {
namespace {

using namespace std::string_literals;

// Three bands of a third of the width each: blue, red, green.
std::string BandedPicture(const std::string& name, int bandWidth, int height) {
    // The bands cover the whole canvas, so no black remains. BandedPicture("bands-480.png", 480,
    // 272) makes a picture 1440 wide with red from x = 480 to 959, which is just what a centred
    // cut of 480 keeps.
    Pixels picture(3 * bandWidth, height, test::kBlack);
    const std::uint32_t bands[] = {test::kBlue, test::kRed, test::kGreen};
    for (int band = 0; band < 3; ++band) {
        test::FillRect(picture, band * bandWidth, 0, bandWidth, height, bands[band]);
    }
    return WrittenPicture(name, picture);
}

// The text must match the program's summary letter for letter: DoneLine(1, 0) gives "Done!
// [Succeed 1 / Failed 0]". It has no line end, so callers look for it inside the output.
std::string DoneLine(std::size_t succeeded, std::size_t failed) {
    return "Done! [Succeed " + std::to_string(succeeded) + " / Failed " + std::to_string(failed) +
           "]";
}

// storesFiles chooses which of the display's two stores the test reads, and cp850Resource names
// the built-in font whose bytes must arrive there. The resource differs between the two models.
struct FontCase {
    const char* model;
    bool storesFiles;
    const char* cp850Resource;
};

class Fonts : public ::testing::TestWithParam<FontCase> {};

TEST_P(Fonts, EveryBuiltInFontArrives) {
    EnsureCoreApplication();
    // The clock is installed before the display starts and is pointed at it afterwards. Locals go
    // in reverse order, so the display is gone before the clock that follows it.
    QuickClock clock;
    ScopedClock quick(clock);
    auto display = StartDisplay(GetParam().model, 19200);
    clock.Follow(*display);
    const CliRun run = RunCliInProcess({"-p", display->PortPath(), "download-fonts"});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    // The program has returned, but the stores are only read once the display has gone quiet.
    ASSERT_TRUE(display->WaitQuiet());
    const std::size_t stored =
        GetParam().storesFiles ? display->Files().size() : display->Flash().size();
    // The expected success count below comes from the display itself. Without this lower bound an
    // empty job would pass too, with nothing stored and "Succeed 0". The equal counts also show
    // that no two items overwrote each other.
    EXPECT_GT(stored, 20u);
    EXPECT_TRUE(Contains(run.out, DoneLine(stored, 0))) << run.out;
    EXPECT_TRUE(Contains(run.out, "CP850 [Succeed]\n"));
    const auto cp850 = BuiltinResourceBytes(GetParam().cp850Resource);
    // The resource is looked up by name and may be absent, so the test stops here rather than
    // dereference an empty optional.
    ASSERT_TRUE(cp850.has_value());
    // CP850 goes to flash address 00032000, or into the file 850_80x40.bin.
    const std::string arrived =
        GetParam().storesFiles ? display->Files()["850_80x40.bin"] : display->Flash()[0x00032000];
    EXPECT_EQ(arrived, std::string(*cp850));
    // The Interrupted test sees the line at 115200 during download-fonts, so a reading of 19200
    // here means that the run put the display back to its starting speed.
    EXPECT_EQ(display->LineBaud(), 19200u);
}

// One model for each kind of store. The model names hold dashes, which gtest does not allow in
// test names, so they go through TestName.
INSTANTIATE_TEST_SUITE_P(Models, Fonts,
                         ::testing::Values(FontCase{"TQ410--MKA", false, "CP850_480X272"},
                                           FontCase{"TQ410-MK", true, "CP850_800X480"}),
                         [](const auto& p) { return test::TestName(p.param.model); });

// A display that vanishes during download-fonts: the log ends with how many items were not
// sent, the error says it too, and the JSON result counts sent, failed and not sent.
TEST(BrokenOff, DownloadFontsSaysWhatWasNotSent) {
    EnsureCoreApplication();
    DisplayFaults faults;
    // The line closes while the job still has items left; the check for not_sent above zero
    // depends on that.
    faults.closeLineAfterBlock = 40;
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "json" : "plain");
        QuickClock clock;  // follows this run's display only
        ScopedClock quick(clock);
        auto display = StartDisplay("TQ410--MKA", 19200, faults);
        clock.Follow(*display);
        std::vector<std::string> args = {"-p", display->PortPath(), "download-fonts"};
        if (json) {
            // Global options may stand first, so the switch goes in front and the rest of the
            // arguments stay the same for both rounds.
            args.insert(args.begin(), "--json");
        }
        const CliRun run = RunCliInProcess(args);
        EXPECT_EQ(run.status, 1) << run.err;
        if (!json) {
            const auto last = run.out.rfind("Job broken off: ");
            ASSERT_NE(last, std::string::npos) << run.out;
            // The first line end after the message must be the last character of the output, so
            // nothing was logged after it.
            EXPECT_EQ(run.out.find('\n', last), run.out.size() - 1) << "the log's last line";
            // Cuts out the message without its line end. If it starts at 2 in an output of 35
            // characters, the length is 35 - 1 - 2 = 32.
            const std::string line = run.out.substr(last, run.out.size() - 1 - last);
            EXPECT_TRUE(Contains(run.err, "zoptra-cli: Serial port disconnected !\n")) << run.err;
            // The plain run gives the cause and the count as two separate error lines; the JSON
            // result joins the same two with a space in its "error" field.
            EXPECT_TRUE(Contains(run.err, "zoptra-cli: " + line + "\n")) << run.err;
            continue;
        }
        const auto lines = run.JsonLines();
        ASSERT_GE(lines.size(), 2u);
        const nlohmann::json& result = lines.back();
        EXPECT_EQ(result["type"], "result");
        EXPECT_EQ(result["end"], "failed");
        // How many items remain is not fixed by the test. The number is taken from the result and
        // put into the expected text, so the count and the wording must agree.
        const int notSent = result["not_sent"].get<int>();
        EXPECT_GT(notSent, 0);
        // An item counts as sent whether it succeeded or failed; the items never tried appear in
        // not_sent alone.
        EXPECT_EQ(result["sent"].get<int>(),
                  result["succeeded"].get<int>() + result["failed"].get<int>());
        const std::string brokenOff =
            "Job broken off: " + std::to_string(notSent) + " items not sent";
        EXPECT_EQ(result["error"], "Serial port disconnected ! " + brokenOff);
        std::string lastLog;
        // Lines of other types, such as the closing result, stand among or after the log lines, so
        // the last one of type "log" has to be picked out. Each match overwrites the one before.
        for (const nlohmann::json& line : lines) {
            if (line["type"] == "log") {
                lastLog = line["text"];
            }
        }
        EXPECT_EQ(lastLog, brokenOff);
    }
}

// As in FontCase, storesFiles says where to look for the item, by file name or by flash address.
struct ItemCase {
    const char* model;
    bool storesFiles;
};

class OneItem : public ::testing::TestWithParam<ItemCase> {};

TEST_P(OneItem, AFileGoesOutUnchanged) {
    EnsureCoreApplication();
    QuickClock clock;
    ScopedClock quick(clock);
    auto display = StartDisplay(GetParam().model, 57600);
    clock.Follow(*display);
    std::string bytes;
    // 13 is odd, so each run of 256 steps gives every byte value once: 5, 18, 31 and so on, with
    // 252 at i = 19 and 9 at i = 20. The 36864 bytes are 144 such runs, so a value changed or
    // dropped on the way would show.
    for (int i = 0; i < 36864; ++i)
        bytes += static_cast<char>((i * 13 + 5) % 256);
    const std::string file = (TempFolder() / "cp850-item.bin").string();
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // program opens it. Binary mode keeps line-end bytes as they are.
    std::ofstream(file, std::ios::binary) << bytes;
    // The item is named in lower case here, yet the program reports it as CP850.
    const CliRun run = RunCliInProcess({"-p", display->PortPath(), "download", "cp850", file});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_TRUE(Contains(run.out, "CP850 [Succeed]\nDone! [Succeed 1 / Failed 0]\n")) << run.out;
    ASSERT_TRUE(display->WaitQuiet());
    EXPECT_EQ(
        GetParam().storesFiles ? display->Files()["850_80x40.bin"] : display->Flash()[0x00032000],
        bytes);
}

INSTANTIATE_TEST_SUITE_P(Models, OneItem,
                         ::testing::Values(ItemCase{"TQ630--MK", false},
                                           ItemCase{"TQ410-MKD", true}),
                         [](const auto& p) { return test::TestName(p.param.model); });

// version is the firmware the display starts with; both cases lie below the 14 expected after the
// update.
struct FirmwareCase {
    const char* model;
    unsigned version;
};

class Firmware : public ::testing::TestWithParam<FirmwareCase> {};

TEST_P(Firmware, UpdateNeedsYesAndBringsTheLatestVersion) {
    EnsureCoreApplication();
    QuickClock clock;
    ScopedClock quick(clock);
    auto display = StartDisplay(GetParam().model, 38400, {}, GetParam().version);
    clock.Follow(*display);
    // Without --yes the command must end with status 2 and leave the version alone. The second run
    // uses the same display, so it also starts from the old version.
    const CliRun refused = RunCliInProcess({"-p", display->PortPath(), "update-firmware"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(display->FirmwareVersion(), GetParam().version);
    const CliRun run = RunCliInProcess({"--yes", "-p", display->PortPath(), "update-firmware"});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    // The summary is checked in two halves because the number of parts sent is left open; only the
    // failures must be zero.
    EXPECT_TRUE(Contains(run.out, "Done! [Succeed ")) << run.out;
    EXPECT_TRUE(Contains(run.out, " / Failed 0]")) << run.out;
    ASSERT_TRUE(display->WaitQuiet());
    EXPECT_EQ(display->FirmwareVersion(), 14u);
}

INSTANTIATE_TEST_SUITE_P(Models, Firmware,
                         ::testing::Values(FirmwareCase{"TQ410-MKC", 12},
                                           FirmwareCase{"TQ410-MK", 13}),
                         [](const auto& p) { return test::TestName(p.param.model); });

TEST(Pictures, ARgb565PictureIsTheCentreOfTheImage) {
    EnsureCoreApplication();
    auto display = StartDisplay("TQ410--MKB", 38400);
    // Slot 76 of a 480 x 272 panel; the picture is three slots wide and as high.
    const std::string file = BandedPicture("bands-480.png", 480, 272);
    // The picture is 1440 x 272 and the slot 480 x 272. A picture scaled to fit would show all
    // three bands and a cut from the left only blue; the centre is pure red.
    const CliRun run = RunCliInProcess({"-p", display->PortPath(), "download-picture", "76", file});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_TRUE(Contains(run.out, "Done! [Succeed 1 / Failed 0]")) << run.out;
    ASSERT_TRUE(display->WaitQuiet());
    const auto flash = display->Flash();
    ASSERT_EQ(flash.size(), 1u);
    // Red in RGB565, low byte first, in every one of the 480 x 272 pixels.
    std::string red;
    // The s suffix keeps the leading zero byte; as a plain literal the text would end there and
    // add nothing. The 130560 pixels make 261120 bytes.
    for (int i = 0; i < 480 * 272; ++i)
        red += "\x00\xF8"s;
    EXPECT_EQ(flash.begin()->second, red);
}

TEST(Pictures, AJpegPictureOnAFileModel) {
    EnsureCoreApplication();
    QuickClock clock;
    ScopedClock quick(clock);
    auto display = StartDisplay("TQ630-MK", 9600);
    clock.Follow(*display);
    // This picture is 2400 x 480 with red from x = 800 to 1599, again the middle third.
    const std::string file = BandedPicture("bands-800.png", 800, 480);
    const CliRun run = RunCliInProcess({"-p", display->PortPath(), "download-picture", "80", file});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    ASSERT_TRUE(display->WaitQuiet());
    const auto files = display->Files();
    ASSERT_EQ(files.size(), 1u);
    const std::string& jpeg = files.begin()->second;
    ASSERT_GE(jpeg.size(), 2u);
    // A JPEG stream begins with the bytes FF D8.
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8"s);
    const Result<Pixels> decoded = DecodePicture(jpeg, PictureFormat::Jpeg);
    ASSERT_TRUE(decoded.ok());
    ASSERT_EQ(decoded->width, 800);
    ASSERT_EQ(decoded->height, 480);
    // The centre and two points five pixels in from opposite corners: 799 - 5 = 794 and 479 - 5 =
    // 474. A cut shifted sideways by more than a few pixels would bring blue or green to one of
    // them. JPEG is lossy, so the colours are held to bounds and not to exact values.
    for (const auto& [x, y] : {std::pair{5, 5}, {400, 240}, {794, 474}}) {
        const std::uint32_t c = decoded->At(x, y);
        EXPECT_GT(RedOf(c), 200u) << x;
        EXPECT_LT(GreenOf(c), 60u) << x;
        EXPECT_LT(BlueOf(c), 60u) << x;
    }
}

TEST(Pictures, Slot86IsOnlyOfferedByFileModels) {
    EnsureCoreApplication();
    auto display = StartDisplay("TQ410-MKC", 9600);
    const std::string file = BandedPicture("bands-86.png", 800, 360);
    const CliRun run = RunCliInProcess({"-p", display->PortPath(), "download-picture", "86", file});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, "slot 86 is not offered by TQ410-MKC")) << run.err;
    // The refusal must come before any transfer, so the flash is still empty.
    EXPECT_TRUE(display->Flash().empty());
}

TEST(JsonLines, ParseAndCarryTheCounts) {
    EnsureCoreApplication();
    auto display = StartDisplay("TQ410--MKA", 57600);
    const std::string file = BandedPicture("bands-json.png", 480, 272);
    const CliRun run =
        RunCliInProcess({"--json", "-p", display->PortPath(), "download-picture", "77", file});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<nlohmann::json> lines = run.JsonLines();
    ASSERT_GE(lines.size(), 3u);
    int progress = 0;
    // Stays at -1 if no progress line arrives, which then fails the check for a position above
    // zero.
    int lastPosition = -1;
    bool done = false;
    for (const nlohmann::json& line : lines) {
        if (line["type"] == "progress") {
            ++progress;
            EXPECT_TRUE(line["position"].is_number_integer());
            EXPECT_TRUE(line["maximum"].is_number_integer());
            lastPosition = line["position"];
        }
        // The summary is a message line of its own in JSON mode, apart from the result, and the
        // flag is set only by the exact text.
        if (line["type"] == "message" && line["text"] == "Done! [Succeed 1 / Failed 0]") {
            done = true;
            EXPECT_EQ(line["icon"], "information");
        }
    }
    EXPECT_GT(progress, 2);
    // The last position must be above zero, so a bar that reports but never moves fails.
    EXPECT_GT(lastPosition, 0);
    EXPECT_TRUE(done);
    const nlohmann::json& result = lines.back();
    EXPECT_EQ(result["type"], "result");
    EXPECT_EQ(result["command"], "download-picture");
    EXPECT_EQ(result["exit"], 0);
    EXPECT_EQ(result["succeeded"], 1);
    EXPECT_EQ(result["failed"], 0);
    EXPECT_EQ(result["end"], "done");
}

// No display is started: the port path does not exist. The "exit" field must carry the same 3 as
// the run's status.
TEST(JsonLines, AnErrorEndsWithAResultToo) {
    const CliRun run = RunCliInProcess({"--json", "-p", "/nonexistent/tty", "identify"});
    EXPECT_EQ(run.status, 3);
    const std::vector<nlohmann::json> lines = run.JsonLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["type"], "result");
    EXPECT_EQ(lines.back()["exit"], 3);
    EXPECT_EQ(lines.back()["ok"], false);
}

TEST(Parallel, TwoRunsOnTwoDisplaysBothSucceed) {
    EnsureCoreApplication();
    auto first = StartDisplay("TQ410--MKB", 19200);
    auto second = StartDisplay("TQ410--MKA", 57600);
    const std::string picture = BandedPicture("bands-parallel.png", 480, 272);
    const std::string out1 = (TempFolder() / "run1.json").string();
    const std::string out2 = (TempFolder() / "run2.json").string();
    // Both programs are started as separate processes before either is waited for, so their
    // transfers can overlap. Each writes to its own file, whose name must match the path read back
    // below.
    const pid_t a = SpawnCli({"--json", "-p", first->PortPath(), "download-picture", "78", picture},
                             OpenForOutput("run1.json"), STDERR_FILENO);
    const pid_t b =
        SpawnCli({"--json", "-p", second->PortPath(), "download-picture", "79", picture},
                 OpenForOutput("run2.json"), STDERR_FILENO);
    EXPECT_EQ(WaitExit(a), 0);
    EXPECT_EQ(WaitExit(b), 0);
    for (const std::string& out : {out1, out2}) {
        std::ifstream in(out);
        std::string line;
        std::string last;
        // Keeps only the last line, which holds the job's result.
        while (std::getline(in, line))
            last = line;
        // With the last argument false, parse returns a discarded value instead of throwing. An
        // empty output file ends up there as well and fails the next check.
        const auto result = nlohmann::json::parse(last, nullptr, false);
        ASSERT_FALSE(result.is_discarded()) << last;
        EXPECT_EQ(result["succeeded"], 1) << out;
    }
    ASSERT_TRUE(first->WaitQuiet());
    ASSERT_TRUE(second->WaitQuiet());
    EXPECT_EQ(first->Flash().size(), 1u);
    EXPECT_EQ(second->Flash().size(), 1u);
    // Two bytes for each pixel of the 480 x 272 slot.
    EXPECT_EQ(first->Flash().begin()->second.size(), 480u * 272u * 2u);
}

// SIGINT or SIGTERM to a zoptra-cli in the middle of a transfer: the run reports the
// interruption and ends with status 1, and the display answers at its own speed again.
struct InterruptCase {
    // signalName is the text expected in the messages and also names the output files. midTransfer
    // is the phase that shows a running transfer on this model: blocks for flash, a file for the
    // others.
    int signal;
    const char* signalName;
    const char* model;
    TransferPhase midTransfer;
};

class Interrupted : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(Interrupted, TheDisplayIsBackAtItsOwnSpeed) {
    EnsureCoreApplication();
    const InterruptCase& c = GetParam();
    auto display = StartDisplay(c.model, 19200);
    const std::string name = std::string("interrupt-") + c.signalName;
    const std::string out = (TempFolder() / name).string();
    // The signal goes to a process id, so the program must run as its own process; run in-process,
    // it would strike the tests themselves.
    const pid_t pid = SpawnCli({"--json", "-p", display->PortPath(), "download-fonts"},
                               OpenForOutput(name), OpenForOutput(name + ".err"));
    // Wait for the transfer itself (no clock: the condition is polled, the guard only ends a
    // hang).
    bool midTransfer = false;
    for (int i = 0; i < 3000 && !midTransfer; ++i) {
        // Both must hold at once. The raised speed matters because only then does the 19200
        // checked at the end prove a return.
        midTransfer = display->Phase() == c.midTransfer && display->LineBaud() == 115200u;
        if (!midTransfer) {
            QThread::msleep(10);
        }
    }
    ASSERT_TRUE(midTransfer) << "the transfer did not begin";
    ASSERT_EQ(kill(pid, c.signal), 0);
    // The output files are read only after the process has ended, when all its lines are written.
    EXPECT_EQ(WaitExit(pid), 1);
    // What the wind-down waits for, said at once, and how it ended.
    const std::string err = ReadTestFile(name + ".err");
    EXPECT_TRUE(Contains(err, "zoptra-cli: "s + c.signalName + ": breaking the transfer off"))
        << err;
    EXPECT_TRUE(Contains(err, "zoptra-cli: interrupted by "s + c.signalName)) << err;

    std::ifstream in(out);
    std::string line;
    std::string last;
    bool logged = false;
    while (std::getline(in, line)) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        // Every line must parse, so the interruption may not leave a half-written one.
        ASSERT_FALSE(json.is_discarded()) << line;
        if (json["type"] == "log" && json["text"] == "Download interrupted!") {
            // The text alone is not enough: the log line must also be marked as an error.
            logged = json["error"] == true;
        }
        last = line;
    }
    EXPECT_TRUE(logged);
    const auto result = nlohmann::json::parse(last, nullptr, false);
    EXPECT_EQ(result["type"], "result");
    EXPECT_EQ(result["end"], "failed");
    EXPECT_EQ(result["exit"], 1);
    EXPECT_EQ(result["message"], "Download interrupted!");
    EXPECT_EQ(result["interrupted"], c.signalName);

    ASSERT_TRUE(display->WaitQuiet());
    EXPECT_EQ(display->LineBaud(), 19200u);
    // LineBaud shows the display's setting; this run adds a real exchange at that speed, on the
    // port the interrupted program had used.
    const CliRun identify = RunCliInProcess({"-p", display->PortPath(), "-b", "19200", "identify"});
    EXPECT_EQ(identify.status, 0) << identify.err;
    EXPECT_TRUE(Contains(identify.out, "speed: 19200")) << identify.out;
}

INSTANTIATE_TEST_SUITE_P(
    Signals, Interrupted,
    ::testing::Values(InterruptCase{SIGINT, "SIGINT", "TQ410--MKB", TransferPhase::ReceivingBlocks},
                      InterruptCase{SIGTERM, "SIGTERM", "TQ410-MK", TransferPhase::ReceivingFile},
                      // A closed terminal.
                      InterruptCase{SIGHUP, "SIGHUP", "TQ410-MKD", TransferPhase::ReceivingFile}),
    [](const ::testing::TestParamInfo<InterruptCase>& param) {
        return std::string(param.param.signalName);
    });

}  // namespace
}  // namespace zoptra::cli::testing

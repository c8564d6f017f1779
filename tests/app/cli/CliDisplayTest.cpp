// zoptra-cli in-process against virtual displays on pseudo-terminals: finding the display,
// the test and setting commands, the settings round trip, and the exit status of the ways a
// run can go wrong.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "comm/testing/FakeSerialLine.h"
#include "core/Clock.h"
#include "core/Utf.h"
#include "protocol/Messages.h"
#include "tests/app/cli/CliTestSupport.h"
#include "tests/core/ScopedEnvironment.h"
#include "tests/core/TestNames.h"
#include "tests/imaging/TestPictures.h"

namespace zoptra::cli::testing {
namespace {

using namespace std::string_literals;

// Writes the bytes unchanged into the test folder and returns the full path for use as a command
// argument. A file of the same name is overwritten.
std::string WriteFile(const std::string& name, const std::string& bytes) {
    const auto path = TempFolder() / name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file, so a run or a resize that follows sees all the bytes.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// Start has to come before Run, because port is empty until a display exists. Tests that need
// another port, or answers to a prompt, call RunCliInProcess themselves. The display lives as long
// as the fixture, so several runs in one test meet the same display and its counters add up.
class CliDisplay : public ScopedEnvironment {
  protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    // Firmware version 14 is the default that the "firmware: V14" expectations rest on; a test
    // about old firmware passes a lower one.
    void Start(const std::string& model, unsigned baud, DisplayFaults faults = {},
               unsigned version = 14) {
        display = StartDisplay(model, baud, faults, version);
        port = display->PortPath();
    }

    CliRun Run(std::vector<std::string> args) {
        // The port goes in front of everything the test gives, so options such as -b or --json
        // still stand before the command word. The vector is taken by value, so the caller's list
        // stays as it was.
        args.insert(args.begin(), {"-p", port});
        return RunCliInProcess(args);
    }

    std::unique_ptr<VirtualDisplay> display;
    std::string port;
};

// One model at one speed, with the firmware line its identify output has to hold.
struct IdentifyCase {
    const char* model;
    unsigned baud;
    const char* firmwareLine;  // null: the model reports no version
};

class Identify : public CliDisplay, public ::testing::WithParamInterface<IdentifyCase> {};

TEST_P(Identify, FindsTheModelAtItsSpeed) {
    Start(GetParam().model, GetParam().baud);
    const CliRun run = Run({"identify"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The s suffix makes the first piece a std::string; without it the line would try to add two
    // char pointers.
    EXPECT_TRUE(Contains(run.out, "Connected to "s + GetParam().model + "!\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "speed: " + std::to_string(GetParam().baud) + "\n"));
    if (GetParam().firmwareLine != nullptr) {
        EXPECT_TRUE(Contains(run.out, GetParam().firmwareLine)) << run.out;
    } else {
        // For a model without a version the word must be missing altogether, not just followed by
        // an empty value.
        EXPECT_FALSE(Contains(run.out, "firmware"));
    }
    // The run must leave the line at the display's own speed, not at one of the others it may have
    // tried while searching.
    EXPECT_EQ(display->LineBaud(), GetParam().baud);
}

// The model names hold hyphens, which GoogleTest does not accept in a test name, so they go
// through TestName instead of being used as they are.
INSTANTIATE_TEST_SUITE_P(Models, Identify,
                         ::testing::Values(IdentifyCase{"TQ410--MKB", 38400, nullptr},
                                           IdentifyCase{"TQ630-MK", 57600, "firmware: V14\n"},
                                           IdentifyCase{"TQ410-MKC", 115200, nullptr},
                                           IdentifyCase{"TQ410-MKD", 9600, "firmware: V14\n"}),
                         [](const auto& p) { return test::TestName(p.param.model); });

TEST_F(CliDisplay, IdentifyWarnsOfOldFirmware) {
    // Version 13 is one below the fixture's default of 14, enough to bring out the update notice
    // while identify still succeeds.
    Start("TQ410-MK", 19200, {}, 13);
    const CliRun run = Run({"identify"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "firmware: V13\n"));
    EXPECT_TRUE(Contains(run.out,
                         "The current firmware version is lower than the latest "
                         "version.\n\nPlease update the firmware version."));
}

TEST_F(CliDisplay, ASpeedGivenIsTheOnlyOneTried) {
    Start("TQ410-MKC", 57600);
    EXPECT_EQ(Run({"-b", "57600", "identify"}).status, 0);
    // The same display is still there at 57600 and answered the run before, so a failure here
    // shows that the given 9600 was not followed by a search of other speeds.
    const CliRun wrong = Run({"-b", "9600", "identify"});
    EXPECT_EQ(wrong.status, 3);
    EXPECT_TRUE(Contains(wrong.err, "Not found Device : Time out !")) << wrong.err;
}

TEST_F(CliDisplay, VerboseWritesTheProtocolLog) {
    Start("TQ410-MK", 9600);
    const CliRun run = Run({"-v", "identify"});
    ASSERT_EQ(run.status, 0);
    // The identify answer: "TQ410-MK" and its zero byte, as the log shows it.
    EXPECT_TRUE(Contains(run.err, "<---- 54513431302D4D4B00")) << run.err;
    // The log belongs on standard error alone, so that the normal output can still be read by a
    // script.
    EXPECT_FALSE(Contains(run.out, "<----"));
}

TEST_F(CliDisplay, TextAtAPositionInACodePage) {
    Start("TQ410-MKC", 19200);
    // The argument is UTF-8: five bytes for three characters, since e-acute is C3 A9. After
    // conversion to the code page the display receives one byte for each character, 82 74 82.
    const CliRun run =
        Run({"-b", "19200", "text", "\xC3\xA9t\xC3\xA9", "--at", "2,5", "--codepage", "cp850"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The display works through its line apart from the run, so its screen is compared only once
    // it has gone quiet. The other tests wait before reading the display for the same reason.
    ASSERT_TRUE(display->WaitQuiet());
    const DisplayScreen screen = display->Screen();
    EXPECT_EQ(screen.cursorRow, 2);
    EXPECT_EQ(screen.cursorColumn, 5);
    EXPECT_EQ(screen.text, "\x82t\x82"s);  // e-acute is 82 in CP850
}

TEST_F(CliDisplay, CharsetTestSendsTheRange) {
    Start("TQ410-MKC", 19200);
    const CliRun run = Run({"charset-test", "0xE0-0xFF"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(display->WaitQuiet());
    // The range E0 to FF is 32 characters, expected as two groups of 16. Four blanks fill each
    // group to 20, which makes 40 characters in all.
    std::string expected;
    for (int c = 0xE0; c <= 0xEF; ++c)
        expected += static_cast<char>(c);
    expected += "    ";
    // The counter is an int because the range ends at FF: an unsigned char would wrap to 00 after
    // it and the loop would not end.
    for (int c = 0xF0; c <= 0xFF; ++c)
        expected += static_cast<char>(c);
    expected += "    ";
    EXPECT_EQ(display->Screen().text, expected);
}

// A qr command line with the alignment and picture numbers the display must end up with: 1 is
// left, 2 centre, 3 right, and picture 0 goes with a command that names no picture.
struct DrawnQrCase {
    const char* name;
    std::vector<std::string> args;
    int alignment;
    int picture;
};

class DrawnQr : public CliDisplay, public ::testing::WithParamInterface<DrawnQrCase> {};

// The cases put the options both after and before the text, and each must still draw PAY-42.
// Without --align the result is the centred 2.
TEST_P(DrawnQr, TheDisplayDrawsTheText) {
    Start("TQ410-MKD", 38400);
    const CliRun run = Run(GetParam().args);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(display->WaitQuiet());
    const DisplayScreen screen = display->Screen();
    EXPECT_TRUE(screen.qrShown);
    EXPECT_EQ(screen.qrText, "PAY-42");
    EXPECT_EQ(screen.qrAlignment, GetParam().alignment);
    EXPECT_EQ(screen.qrPicture, GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawnQr,
    ::testing::Values(DrawnQrCase{"Centre", {"qr", "PAY-42"}, 2, 0},
                      DrawnQrCase{"Left", {"qr", "PAY-42", "--align", "left"}, 1, 0},
                      DrawnQrCase{"RightOverPicture",
                                  {"qr", "--align", "right", "--picture", "4", "PAY-42"},
                                  3,
                                  4}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CliDisplay, QrPictureForAModelThatDrawsNone) {
    Start("TQ410-MKC", 19200);
    // At one bit a pixel, 192 pixels make 192 / 8 = 24 bytes a row, so the whole picture is 4608
    // bytes. Half black and half white shows a swapped polarity or a picture sent upside down.
    Pixels picture(192, 192, test::kWhite);
    test::FillRect(picture, 0, 0, 192, 96, test::kBlack);
    const std::string file = WrittenPicture("qr-half.png", picture);
    const CliRun run = Run({"qr", "--image", file});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(display->WaitQuiet());
    // Top half black, bottom half white: 24 bytes a row, 96 rows each.
    EXPECT_EQ(display->Screen().qrBitmap,
              std::string(96 * 24, '\xFF') + std::string(96 * 24, '\0'));
    EXPECT_EQ(display->LineBaud(), 19200u);  // switched back after the picture
}

// Settings go from a source display into a file and from there into a second display. The second
// starts without the changed values, so finding them there shows that both the reading and the
// applying carried them.
TEST_F(CliDisplay, SettingsRoundTripFromOneDisplayToAnother) {
    TDisplayInfo custom;
    {
        // This display only lends a complete set of settings to start from and is gone at the end
        // of the block. Filling a bare TDisplayInfo by hand would leave the fields not named below
        // at whatever they start with.
        auto probe = StartDisplay("TQ410-MK", 9600);
        custom = probe->Settings();
    }
    // The message is exactly 20 characters, the last one a blank, so the trip through the file
    // must not trim it.
    custom.wel_mess1 = "TILL 7 WELCOMES YOU ";
    // In RGB 565 the value 07E0 sets just the six green bits and 001F in the next line just the
    // five blue ones, so a wrong split or byte order changes the colour.
    custom.tp_font_rgb_565 = 0x07E0;
    custom.bm_back_rgb_565 = 0x001F;
    custom.line_mode = 2;
    custom.tp_mode = 9;
    // The two character set numbers differ, so exchanging them on the way would be noticed.
    custom.Char_No = 1;
    custom.Expand_Char_No = 2;
    // The source is a local display and not the fixture's, since display and port are kept for the
    // target that Start creates below. That is why the reading run names its port itself.
    auto source = StartDisplay("TQ410-MK", 38400, {}, 14, custom);
    const std::string file = (TempFolder() / "till7.ini").string();
    const CliRun saved = RunCliInProcess({"-p", source->PortPath(), "get-settings", "-o", file});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_TRUE(Contains(saved.out, "Get Settings from Display Success!"));
    ASSERT_TRUE(std::filesystem::exists(file));

    Start("TQ410-MK", 19200);
    const CliRun applied = Run({"apply", file});
    ASSERT_EQ(applied.status, 0) << applied.err << applied.out;
    // The label has 18 characters and 12 blanks follow, so the outcome stands at column 30,
    // counted from 0.
    EXPECT_TRUE(Contains(applied.out, "CodePage Setting :" + std::string(12, ' ') + "Success"));
    // A single setting reported as failed breaks the test, even when the run as a whole ends with
    // status 0.
    EXPECT_FALSE(Contains(applied.out, "Failed"));
    ASSERT_TRUE(display->WaitQuiet());
    const TDisplayInfo got = display->Settings();
    EXPECT_EQ(got.wel_mess1, "TILL 7 WELCOMES YOU ");
    EXPECT_EQ(got.tp_font_rgb_565, 0x07E0);
    EXPECT_EQ(got.bm_back_rgb_565, 0x001F);
    EXPECT_EQ(got.line_mode, 2);
    EXPECT_EQ(got.tp_mode, 9);
    EXPECT_EQ(got.Char_No, 1);
    EXPECT_EQ(got.Expand_Char_No, 2);
}

// -o follows the rules of every writer: a link stays and its file is replaced, a FIFO or a
// device is written to and stays what it was, "-" is standard output.
TEST_F(CliDisplay, GetSettingsOutputKeepsLinksPipesAndStdout) {
    Start("TQ410-MK", 9600);
    const CliRun printed = Run({"get-settings"});
    ASSERT_EQ(printed.status, 0) << printed.err;
    // This first run without -o is the reference; the output of "-o -" is compared with it at the
    // end of the test.
    std::string fileText = printed.out;  // the settings lines, CR LF written as LF
    ASSERT_TRUE(Contains(fileText, "\"Baud_Rate\"")) << fileText;

    const auto folder = TempFolder() / "outputs";
    std::filesystem::create_directories(folder / "real");
    std::ofstream(folder / "real" / "till.ini") << "old";
    // The link's target is relative, so it is resolved from the folder of the link, not from the
    // current folder. Writing through it must reach real/till.ini.
    std::filesystem::create_symlink("real/till.ini", folder / "link.ini");
    const CliRun linked = Run({"get-settings", "-o", (folder / "link.ini").string()});
    EXPECT_EQ(linked.status, 0) << linked.err;
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.ini"));
    // The target is opened by its own path, not through the link, so the check cannot be met by a
    // new file put in the link's place.
    std::ifstream real(folder / "real" / "till.ini", std::ios::binary);
    // The empty braces give the end-of-stream iterator, so the whole file is read into the string.
    const std::string saved((std::istreambuf_iterator<char>(real)), {});
    EXPECT_TRUE(Contains(saved, "\"Baud_Rate\"")) << saved;

    const auto fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader is opened before the run, and without blocking. A plain open of a FIFO for
    // reading would wait for a writer, and the run's open for writing would wait for a reader;
    // both happen in this process, so either wait would hang the test.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Nothing is read until the run has ended, so the settings text has to fit into the pipe's
    // buffer or the run would block while writing.
    const CliRun piped = Run({"get-settings", "-o", fifo.string()});
    EXPECT_EQ(piped.status, 0) << piped.err;
    struct stat st {};
    // The call is lstat so that a link left in place of the FIFO would be seen as a link and not
    // followed.
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    char got[4096] = {};
    const ssize_t n = ::read(reader, got, sizeof got);
    ::close(reader);
    // The test for n > 0 comes first because read gives -1 on an error, which the cast would turn
    // into a huge length.
    EXPECT_TRUE(n > 0 && Contains(std::string(got, static_cast<std::size_t>(n)), "\"Baud_Rate\""));

    const auto cwd = std::filesystem::current_path();
    // The current folder is changed so that a file named "-", if one were wrongly made, would land
    // where the check below looks. It belongs to the whole process and is put back right after the
    // run.
    std::filesystem::current_path(folder);
    const CliRun dash = Run({"get-settings", "-o", "-"});
    std::filesystem::current_path(cwd);
    EXPECT_EQ(dash.status, 0) << dash.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "-"));
    EXPECT_EQ(dash.out, printed.out);
}

// When the display was read and the file cannot be written, the run says which of the two
// went wrong and ends as an input error.
TEST_F(CliDisplay, AnOutputFileThatCannotBeWrittenAfterAGoodRead) {
    Start("TQ410-MK", 9600);
    const auto missing = TempFolder() / "dangling.ini";
    // The link exists but leads into a folder that does not, so the settings can be read from the
    // display while the output cannot be created.
    std::filesystem::create_symlink("no-such-folder/till.ini", missing);
    const CliRun run = Run({"get-settings", "-o", missing.string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, "zoptra-cli: the settings were read from the display"))
        << run.err;
    // The message must name the path the user gave, not the target behind the link.
    EXPECT_TRUE(Contains(run.err, "dangling.ini")) << run.err;
    EXPECT_FALSE(Contains(run.out, "Success")) << run.out;
}

TEST_F(CliDisplay, GetSettingsAsJson) {
    Start("TQ630-MK", 9600);
    const CliRun run = Run({"--json", "get-settings"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = run.JsonLines();
    ASSERT_FALSE(lines.empty());
    // The result is the last line of the JSON output; other lines may come before it.
    const nlohmann::json& result = lines.back();
    EXPECT_EQ(result["type"], "result");
    EXPECT_EQ(result["ok"], true);
    // The expected values are taken from the display itself, so the test does not depend on what
    // its defaults are.
    EXPECT_EQ(result["settings"]["Baud_Rate"], display->Settings().Baud_Rate);
    EXPECT_EQ(result["settings"]["line_mode"], display->Settings().line_mode);
}

TEST_F(CliDisplay, DestructiveCommandAsksOnATerminal) {
    Start("TQ410-MKC", 9600);
    // The list is built after Start, which sets port. Run is not used because it cannot pass on
    // the answers or the terminal flag.
    const std::vector<std::string> args = {"-p", port, "factory-reset"};
    // Refusing ends with status 1 and must not reach the display: its restart count is still 0
    // here and becomes 1 only after the "y" run.
    EXPECT_EQ(RunCliInProcess(args, {"n"}, true).status, 1);
    ASSERT_TRUE(display->WaitQuiet());
    EXPECT_EQ(display->Screen().restarts, 0);
    const CliRun yes = RunCliInProcess(args, {"y"}, true);
    EXPECT_EQ(yes.status, 0) << yes.err;
    // The question goes to standard error, which keeps it out of output that is redirected to a
    // file.
    EXPECT_TRUE(Contains(yes.err, "Are you sure you want to restore factory settings? [y/N]"));
    ASSERT_TRUE(display->WaitQuiet());
    EXPECT_EQ(display->Screen().restarts, 1);
}

TEST_F(CliDisplay, ASilentDisplayIsNotFound) {
    DisplayFaults faults;
    faults.silent = true;
    Start("TQ410-MK", 9600, faults);
    const CliRun run = Run({"identify"});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(Contains(run.err, "Not found Device : Time out !")) << run.err;
}

// A display that answers with a name outside the family is reported so, by every command that
// looks for it, not by the silence of the speeds tried after its own.
TEST_F(CliDisplay, AnUnknownModelIsReportedAsAnswering) {
    DisplayFaults faults;
    faults.unknownModelName = "TQ999-XX";
    Start("TQ410-MK", 38400, faults);
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {{{"identify"}, 3}, {{"--json", "doctor"}, 3}};
    for (const auto& c : cases) {
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.back();
        // Both streams are joined so the same check fits the plain and the JSON form, whichever
        // stream each one writes its message to.
        EXPECT_TRUE(
            Contains(run.err + run.out, "Unknown model ! (a display answered at 38400 baud)"))
            << c.args.back() << ": " << run.err << run.out;
        EXPECT_FALSE(Contains(run.err + run.out, "Time out")) << c.args.back();
    }
}

// A display that does not answer gets one identify at the speed given, and no setting: the run
// ends with status 3 instead of reporting settings it could not have taken.
TEST_F(CliDisplay, ApplyToADisplayThatDoesNotAnswerSendsNoSetting) {
    // The clock is declared before the ScopedClock that installs it, so it is destroyed after it
    // and stays valid for as long as it is in use.
    QuickClock clock;
    ScopedClock quick(clock);
    DisplayFaults faults;
    faults.silent = true;
    Start("TQ410-MK", 19200, faults);
    // The file itself is valid, so status 3 can only come from the display and not from an input
    // error.
    const std::string file = WriteFile("silent.ini", "{\"line_mode\": 2}");
    const CliRun run = Run({"-b", "19200", "apply", file});
    EXPECT_EQ(run.status, 3) << run.out;
    EXPECT_TRUE(Contains(run.err, "zoptra-cli: " + port + ": Not found Device : Time out !"))
        << run.err;
    EXPECT_FALSE(Contains(run.out, "Success")) << run.out;
    ASSERT_TRUE(display->WaitQuiet());
    // The byte count equals one identify message, which rules out a second try as well as any
    // setting.
    EXPECT_EQ(display->Counters().bytesIn, msg::Identify().size());
}

// What the window shows in an error box ends a job: one error line, also as JSON, and the result
// names it.
TEST_F(CliDisplay, AJobErrorIsAnErrorLine) {
    DisplayFaults faults;
    faults.wrongKeys = true;
    Start("TQ410-MK", 19200, faults);
    const CliRun plain = Run({"download-fonts"});
    EXPECT_EQ(plain.status, 1);
    // The whole of standard error is compared, so progress text or a second error line would fail
    // here too.
    EXPECT_EQ(plain.err, "zoptra-cli: Check failed !\n");
    const CliRun json = Run({"--json", "download-fonts"});
    EXPECT_EQ(json.status, 1);
    const auto lines = json.JsonLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const nlohmann::json& line) {
        // On a const JSON value the [] operator needs the key to exist. Each line has to carry
        // "type", while "text" is looked up only on error lines because && stops before it.
        return line["type"] == "error" && line["text"] == "Check failed !";
    })) << json.out;
    // The value call gives an empty string when the result has no "error" key, so a missing key
    // fails the comparison instead of breaking the run.
    EXPECT_EQ(lines.back().value("error", ""), "Check failed !") << json.out;
}

// An item the model has no place for is refused once the model is known; nothing but the
// identify exchange went out, and a job that would move nothing is no success.
TEST_F(CliDisplay, AnItemTheModelDoesNotOffer) {
    Start("TQ410--MKA", 19200);
    // The file exists and is not empty, so the refusal is about the model and not about the file.
    const std::string file = WriteFile("cp437-40.bin", std::string(512, 'x'));
    const CliRun run = Run({"download", "CP437_40x40", file});
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_TRUE(Contains(run.err, "zoptra-cli: CP437_40x40 is not offered by TQ410--MKA"))
        << run.err;
    ASSERT_TRUE(display->WaitQuiet());
    EXPECT_TRUE(display->Flash().empty());
}

// A path that is no terminal is named for what it is, with the speed given or without.
TEST_F(CliDisplay, APathThatIsNoSerialPort) {
    const std::string file = WriteFile("not-a-port", "text");
    const auto fifo = TempFolder() / "fifo-port";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A bare name is a device under /dev (ttyUSB0); a file of that name in the current folder is
    // named for what it is, not taken for an unplugged adapter.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(TempFolder());
    for (const std::string& path :
         {file, fifo.string(), std::string("not-a-port"), std::string("fifo-port")}) {
        // The two command lines take different ways to the port: identify without a speed goes
        // through the search, while clear with -b opens the port at the given speed.
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"-p", path, "identify"}, {"-p", path, "-b", "9600", "clear"}}) {
            const CliRun run = RunCliInProcess(args);
            EXPECT_EQ(run.status, 3) << path;
            EXPECT_TRUE(Contains(run.err, "zoptra-cli: " + path + ": ")) << run.err;
            EXPECT_TRUE(Contains(run.err, "not a serial port")) << run.err;
            EXPECT_FALSE(Contains(run.err, "unplugged")) << run.err;
            // Two blanks in a row would show that a message was put together with an empty piece
            // in it.
            EXPECT_FALSE(Contains(run.err, "  ")) << run.err;
        }
    }
    // The checks in the loop are EXPECT and not ASSERT, so a failure does not skip this line and
    // leave later tests in the wrong folder.
    std::filesystem::current_path(cwd);
}

TEST_F(CliDisplay, AMissingPortIsNotUsable) {
    const std::string missing = (TempFolder() / "no-such-tty").string();
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"-p", missing, "identify"}, {"-p", missing, "-b", "9600", "clear"}}) {
        const CliRun run = RunCliInProcess(args);
        EXPECT_EQ(run.status, 3) << args.back();
        EXPECT_TRUE(Contains(run.err, "no-such-tty")) << run.err;
    }
}

TEST_F(CliDisplay, ARefusedOpenTellsItsAdviceOnStderr) {
    ManualClock clock;
    ScopedClock useClock(clock);
    ScopedFakePorts ports;
    // The fake port refuses each open with a permission error, so the test needs neither a device
    // nor a change of user.
    ports.Add("/dev/ttyFAKE9").FailOpens(PortOpenFailure::PermissionDenied);
    const std::string advice =
        "Permission denied: add your user to the dialout group "
        "(sudo usermod -aG dialout $USER), then log out and in again.";
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"-p", "/dev/ttyFAKE9", "identify"}, {"-p", "/dev/ttyFAKE9", "-b", "9600", "clear"}}) {
        const CliRun run = RunCliInProcess(args);
        EXPECT_EQ(run.status, 3) << args.back();
        EXPECT_TRUE(Contains(run.err, "/dev/ttyFAKE9: ")) << run.err;
        EXPECT_TRUE(Contains(run.err, "Error opening serial port! " + advice + "\n")) << run.err;
        // Exactly one newline means one error line: the advice must not be repeated for each speed
        // that identify could try.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

// zoptra-cli in a child process of another user than root (nobody) when the test runs as root:
// its exit status and its standard error.
CliRun RunCliAsNobody(const std::vector<std::string>& args) {
    CliRun run;
    int fds[2];
    // Without a pipe there is no way to bring the result back, so the caller gets a run that was
    // never filled in.
    if (::pipe(fds) != 0) {
        return run;
    }
    // The command runs in a forked copy and not in a newly started program, so the fake ports and
    // the clock installed by the test are still in place there.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The group is changed before the user, because a process that has given up root may no
        // longer change its group. If either call fails the child ends without writing anything.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(2);
        }
        const CliRun inChild = RunCliInProcess(args);
        // The result crosses the pipe as the status, a newline and then the error text, for
        // example "3", a newline and "zoptra-cli: ...". The child then leaves through _exit, so
        // the exit handlers and buffered output it copied from the test program do not run a
        // second time.
        const std::string text = std::to_string(inChild.status) + "\n" + inChild.err;
        const ssize_t written = ::write(fds[1], text.data(), text.size());
        ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[512];
    // The loop ends when read returns 0, which happens only once no write end is open; that is why
    // the parent closes its own first. Reading comes before waitpid, since a child blocked on a
    // full pipe would never exit.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Only the first newline separates the status from the text, as the error text has newlines of
    // its own. With no newline, as when the child could not change its user, run keeps its initial
    // values.
    const std::size_t newline = text.find('\n');
    if (newline != std::string::npos) {
        run.status = std::stoi(text.substr(0, newline));
        run.err = text.substr(newline + 1);
    }
    return run;
}

// A refused port that is a device of root's, mode 0600: joining a group would not help, so
// both the sweep and the open check of -b name its owner and mode instead of the dialout advice.
TEST_F(CliDisplay, ARefusedDeviceNoGroupOpensIsNamedWithItsOwnerAndMode) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making the device node and running as another user need root";
    }
    ManualClock clock;
    ScopedClock useClock(clock);
    // The folder name is a writable array because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/zoptra-cli-device-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    // mkdtemp makes the folder with mode 0700. Without this change the other user could not enter
    // it, and the device's owner and mode could not be looked up.
    ASSERT_EQ(::chmod(folder, 0755), 0);
    const std::string device = std::string(folder) + "/ttyUSB9";
    // A character device with mode 0600 is what the expected text "crw-------" spells out: c for
    // the type, rw for the owner and nothing for the group or others.
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0600, ::makedev(1, 3)), 0);
    ScopedFakePorts ports;
    // The refusal comes from the fake port of the same path, while the real node is there so that
    // its owner and mode can be read.
    ports.Add(device).FailOpens(PortOpenFailure::PermissionDenied);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"-p", device, "identify"}, {"-p", device, "-b", "9600", "clear"}}) {
        const CliRun run = RunCliAsNobody(args);
        // These are EXPECT checks so that the node and the folder are still removed after the loop
        // when one of them fails.
        EXPECT_EQ(run.status, 3) << args.back();
        EXPECT_TRUE(Contains(run.err, device + " belongs to root, group root, mode crw-------"))
            << args.back() << ": " << run.err;
        EXPECT_FALSE(Contains(run.err, "usermod")) << args.back() << ": " << run.err;
    }
    ::unlink(device.c_str());
    ::rmdir(folder);
}

// A command line that must be refused before the display is contacted, with a part of the error it
// has to give. An argument that starts with @ names a file in the test folder.
struct BadInputCase {
    const char* name;
    std::vector<std::string> args;
    const char* errorPart;
    const char* keyFile = nullptr;  // @name: a file of the test folder as the key file
};

class BadInput : public CliDisplay, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInput, IsAOneLineErrorAndNothingIsSent) {
    Start("TQ410-MK", 9600);
    // The files are written afresh for each case, whether it uses them or not, so no case depends
    // on another having run. This one is JSON cut off after the colon.
    WriteFile("broken.ini", "{\"line_mode\": ");
    WriteFile("not-a-picture.png", "this is text, not a picture");
    WriteFile("empty.bin", "");
    // An acceptable item file, so that in the case with the bad key file only the keys can stop
    // the download.
    WriteFile("cp850.bin", std::string(300, 'A'));
    // One byte more than an item may have; sparse, so it costs no disk.
    std::filesystem::resize_file(WriteFile("huge.bin", ""), 32u * 1024u * 1024u + 1u);
    std::filesystem::create_directories(TempFolder() / "a-folder.ini");
    // A blank stands where the equals sign belongs, so the text before the first "=" already holds
    // the start of the key. The check for "Chall" below makes sure the error does not repeat it.
    WriteFile("keys-blank.conf", "challenge_key Chall=ngeKey0001\n");
    const auto named = [](const std::string& arg) {
        // Only a leading @ is replaced: "@gone.png" becomes a path in the test folder, while the
        // QR text that ends in @ is passed on unchanged.
        return arg.rfind("@", 0) == 0 ? (TempFolder() / arg.substr(1)).string() : arg;
    };
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args) {
        args.push_back(named(arg));
    }
    if (GetParam().keyFile != nullptr) {
        // The run takes place in this process, so the variable has to be set before it starts.
        Set("ZOPTRA_KEY_FILE", named(GetParam().keyFile).c_str());
    }
    const CliRun run = Run(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, GetParam().errorPart)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("zoptra-cli: ", 0), 0u) << run.err;
    EXPECT_FALSE(Contains(run.err, "  ")) << run.err;
    EXPECT_FALSE(Contains(run.err, "Chall")) << "no key in an error";
    ASSERT_TRUE(display->WaitQuiet());
    // Zero bytes means not even an identify went out: all of these errors are found before the
    // display is spoken to.
    EXPECT_EQ(display->Counters().bytesIn, 0u);
}

// The case names become test names directly, so they must be unique and made of letters and
// digits. Files such as none.ini, gone.png and gone.bin are deliberately never written. NoSuchSlot
// hands over a file that is no picture, so its expected error also shows that the slot is checked
// before the picture is decoded.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        BadInputCase{"UnknownCommand", {"blink"}, "unknown command blink"},
        BadInputCase{"UnknownOption", {"--colour", "clear"}, "unknown option --colour"},
        BadInputCase{"MissingSettingsFile", {"apply", "@none.ini"}, "none.ini"},
        BadInputCase{"SettingsThatDoNotParse", {"apply", "@broken.ini"}, "Parsing failed!"},
        BadInputCase{"PictureThatDoesNotDecode",
                     {"download-picture", "76", "@not-a-picture.png"},
                     "not-a-picture.png"},
        BadInputCase{"MissingPicture", {"download-picture", "76", "@gone.png"}, "gone.png"},
        BadInputCase{"NoSuchSlot", {"download-picture", "99", "@not-a-picture.png"}, "slot 99"},
        BadInputCase{"NoSuchItem", {"download", "CP999", "@broken.ini"}, "no item CP999"},
        BadInputCase{"MissingItemFile", {"download", "CP850", "@gone.bin"}, "gone.bin"},
        BadInputCase{"UnknownCodePage", {"text", "hi", "--codepage", "CP1"}, "code page CP1"},
        BadInputCase{"TextTooLong", {"text", "123456789012345678901"}, "more than 20"},
        BadInputCase{"PositionOutsideTheScreen", {"text", "hi", "--at", "5,1"}, "--at"},
        BadInputCase{"NoSuchRange", {"charset-test", "0x10-0x2F"}, "0x10-0x2F"},
        BadInputCase{"BrightnessOutOfRange", {"brightness", "9"}, "brightness"},
        BadInputCase{"NoSuchPicture", {"show-picture", "11"}, "show-picture"},
        BadInputCase{"UnknownAlignment", {"qr", "hi", "--align", "top"}, "--align"},
        BadInputCase{"DestructiveWithoutYes", {"format"}, "--yes"},
        BadInputCase{"EmptyItemFile", {"download", "CP850", "@empty.bin"}, "empty.bin: is empty"},
        BadInputCase{"ItemFileOverTheLimit",
                     {"download", "CP850", "@huge.bin"},
                     "huge.bin: is larger than 32 MiB"},
        BadInputCase{"ItemFileIsAFolder",
                     {"download", "CP850", "@a-folder.ini"},
                     "a-folder.ini: is a directory"},
        BadInputCase{"SettingsFileIsAFolder", {"apply", "@a-folder.ini"}, "is a directory"},
        // Control bytes would become display commands: 02 07 15 27 27 is the factory reset.
        BadInputCase{"ControlBytesInAText", {"text", "\x02\x07\x15''"}, "control character"},
        BadInputCase{"DeleteInAText", {"text", "TOTAL\x7F"}, "control character"},
        BadInputCase{"ControlBytesInAQrText", {"qr", "PAY\x1B@"}, "control character"},
        BadInputCase{"MissingKeyFile",
                     {"download-fonts"},
                     "no-such-keys.conf: cannot be opened",
                     "@no-such-keys.conf"},
        BadInputCase{"KeyFileWithABlankForEquals",
                     {"download", "CP850", "@cp850.bin"},
                     "line 1: unknown name",
                     "@keys-blank.conf"},
        BadInputCase{"KeyFileForTheFirmware",
                     {"--yes", "update-firmware"},
                     "no-such-keys.conf",
                     "@no-such-keys.conf"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zoptra::cli::testing

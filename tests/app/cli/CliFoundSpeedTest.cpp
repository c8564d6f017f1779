// Every direct command reaches a display whose line the tool found at another speed: the close
// gives the line back as it was found only after the command's bytes have left at the working
// speed. The display paces its line, reads late (as a busy display does) and judges each byte
// by the speed that held while it crossed the line, so a close that restores the speed right
// after the write loses the command.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "tests/app/cli/CliTestSupport.h"
#include "tests/imaging/TestPictures.h"
#include "tests/tools/vdisplay/WithinRuns.h"

namespace zoptra::cli::testing {
namespace {

using namespace std::string_literals;

struct DirectCase {
    const char* name;
    std::vector<std::string> args;
    std::function<bool(const DisplayScreen&)> arrived;
};

class DirectCommandAtFoundSpeed : public ::testing::TestWithParam<DirectCase> {
  protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
};

// One run on a fresh display; empty when the command arrived whole, else what went wrong.
std::string RunOnce(const DirectCase& c) {
    VirtualDisplayOptions o;
    o.modelName = "TQ410-MKD";
    o.baud = 9600;
    o.foundBaud = 38400;  // a pty nobody set up
    o.faults.readLateMs = 5;
    o.pace = true;  // each byte takes its time on the line, as on a real one
    auto display = StartDisplay(o);
    if (!display || !display->WaitQuiet()) {  // its reader is waiting for the line
        return "the display did not start";
    }
    std::vector<std::string> args = {"-p", display->PortPath(), "-b", "9600"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = RunCliInProcess(args);
    if (run.status != 0) {
        return "status " + std::to_string(run.status) + ": " + run.err;
    }
    if (!display->WaitQuiet()) {
        return "the display did not become quiet";
    }
    if (display->Counters().bytesIn == 0) {
        return "nothing arrived at 9600";
    }
    return c.arrived(display->Screen()) ? "" : "the display does not show the command";
}

// A run the loaded machine made late is tried again (tests/tools/vdisplay/WithinRuns.h).
TEST_P(DirectCommandAtFoundSpeed, ArrivesWholeAtTheWorkingSpeed) {
    testing_support::ExpectWithinRuns([] { return RunOnce(GetParam()); });
}

INSTANTIATE_TEST_SUITE_P(
    Cli, DirectCommandAtFoundSpeed,
    ::testing::Values(
        DirectCase{"Text", {"text", "ABC"}, [](const DisplayScreen& s) { return s.text == "ABC"; }},
        DirectCase{"TextAt",
                   {"text", "ABC", "--at", "2,5"},
                   [](const DisplayScreen& s) {
                       return s.text == "ABC" && s.cursorRow == 2 && s.cursorColumn == 5;
                   }},
        DirectCase{"TextInACodePage",
                   {"text", "\xC3\xA9", "--codepage", "cp850"},
                   [](const DisplayScreen& s) { return s.text == "\x82"s; }},
        DirectCase{"Clear", {"clear"}, [](const DisplayScreen& s) { return s.clears == 1; }},
        DirectCase{"Brightness",
                   {"brightness", "3"},
                   [](const DisplayScreen& s) { return s.brightness == 3; }},
        DirectCase{"CharsetTest",
                   {"charset-test", "0xE0-0xFF"},
                   [](const DisplayScreen& s) { return s.text.rfind("\xE0\xE1\xE2"s, 0) == 0; }},
        DirectCase{"Qr",
                   {"qr", "PAY-42"},
                   [](const DisplayScreen& s) { return s.qrShown && s.qrText == "PAY-42"; }},
        DirectCase{"ShowPicture",
                   {"show-picture", "2"},
                   [](const DisplayScreen& s) { return s.pictureShown == 2; }},
        DirectCase{"Restart", {"restart"}, [](const DisplayScreen& s) { return s.restarts == 1; }}),
    [](const auto& p) { return std::string(p.param.name); });

// A transfer tells the display to go to 115200, switches its own end and tells it to come back
// afterwards: each link-speed command must leave whole at the speed it was written for, or the
// display stays behind and the transfer is lost. The pause after the command covers it, and so
// does the port's drain and hold before the switch; the display finds out if both are gone.
struct TransferCase {
    const char* name;
    const char* model;
    std::vector<std::string> args;  // "PICTURE": the picture file
    std::function<bool(const VirtualDisplay&)> takenIn;
};

class TransferAtFoundSpeed : public ::testing::TestWithParam<TransferCase> {
  protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
};

std::string RunTransferOnce(const TransferCase& c, const std::string& picture) {
    std::atomic<int> garbled{0};
    VirtualDisplayOptions o;
    o.modelName = c.model;
    o.baud = 9600;
    o.foundBaud = 38400;
    o.faults.readLateMs = 5;
    o.pace = true;
    o.trace = [&garbled](const std::string& line) {
        if (Contains(line, " garbled "))
            ++garbled;
    };
    auto display = StartDisplay(o);
    if (!display || !display->WaitQuiet()) {
        return "the display did not start";
    }
    QuickClock clock;  // the tool's pauses wait only until the display is quiet
    clock.Follow(*display);
    ScopedClock quick(clock);
    std::vector<std::string> args = {"-p", display->PortPath(), "-b", "9600"};
    for (const std::string& a : c.args) {
        args.push_back(a == "PICTURE" ? picture : a);
    }
    const CliRun run = RunCliInProcess(args);
    if (run.status != 0) {
        return "status " + std::to_string(run.status) + ": " + run.err + run.out;
    }
    if (!display->WaitQuiet()) {
        return "the display did not become quiet";
    }
    if (garbled.load() != 0) {
        return std::to_string(garbled.load()) +
               " messages came at another speed than the display's";
    }
    if (display->LineBaud() != 9600) {
        return "the display was left at " + std::to_string(display->LineBaud());
    }
    return c.takenIn(*display) ? "" : "the display did not take the transfer in";
}

TEST_P(TransferAtFoundSpeed, TheSwitchesLoseNoByteOfTheirCommands) {
    Pixels picture(192, 192, test::kWhite);
    test::FillRect(picture, 0, 0, 192, 96, test::kBlack);
    const std::string file = WrittenPicture("transfer-half.png", picture);
    testing_support::ExpectWithinRuns([&file] { return RunTransferOnce(GetParam(), file); });
}

INSTANTIATE_TEST_SUITE_P(Cli, TransferAtFoundSpeed,
                         ::testing::Values(
                             // The engine's switch, as every download does it.
                             TransferCase{
                                 "Picture",
                                 "TQ630-MK",
                                 {"download-picture", "80", "PICTURE"},
                                 [](const VirtualDisplay& d) { return d.Files().size() == 1; }},
                             // The QR picture's own switch.
                             TransferCase{"QrPicture",
                                          "TQ410-MKC",
                                          {"qr", "--image", "PICTURE"},
                                          [](const VirtualDisplay& d) {
                                              return d.Screen().qrBitmap ==
                                                     std::string(96 * 24, '\xFF') +
                                                         std::string(96 * 24, '\0');
                                          }}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zoptra::cli::testing

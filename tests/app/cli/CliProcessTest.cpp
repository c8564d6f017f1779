// zoptra-cli as a process among others: output that cannot be written (a full disk, a closed
// descriptor, a reader that went away), a second Ctrl-C during the wind-down, and a key file
// that would block whoever opens it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QThread>
#include <csignal>
#include <string>

#include "tests/app/cli/CliTestSupport.h"
#include "tests/imaging/TestPictures.h"

namespace zoptra::cli::testing {
namespace {

using namespace std::string_literals;

struct OutputCase {
    const char* name;
    std::vector<std::string> args;  // after -p PORT
    bool stdoutClosed;              // else /dev/full
};

class OutputFails : public ::testing::TestWithParam<OutputCase> {};

// Nothing the run says reaches its reader: the run does not claim success.
TEST_P(OutputFails, IsStatus2WithAMessageOnStderr) {
    EnsureCoreApplication();
    auto display = StartDisplay("TQ410-MK", 19200);
    const OutputCase& c = GetParam();
    std::vector<std::string> args = {"-p", display->PortPath()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    const std::string err = std::string(c.name) + ".err";
    if (c.stdoutClosed) {
        ::close(full);
    }
    const pid_t pid = SpawnCli(args, c.stdoutClosed ? -1 : full, OpenForOutput(err));
    EXPECT_EQ(WaitExit(pid), 2);
    const std::string said = ReadTestFile(err);
    EXPECT_TRUE(Contains(said, "zoptra-cli: cannot write to standard output")) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFails,
    ::testing::Values(OutputCase{"GetSettingsOnAFullDisk", {"get-settings"}, false},
                      OutputCase{"GetSettingsClosed", {"get-settings"}, true},
                      OutputCase{"JsonIdentifyOnAFullDisk", {"--json", "identify"}, false},
                      OutputCase{"HelpOnAFullDisk", {"-h"}, false}),
    [](const auto& param) { return std::string(param.param.name); });

// Waits until the display receives a file at the transfer speed (polled; the guard only ends a
// hang).
bool WaitForTransfer(VirtualDisplay& display, TransferPhase phase) {
    for (int i = 0; i < 3000; ++i) {
        if (display.Phase() == phase && display.LineBaud() == 115200u)
            return true;
        QThread::msleep(10);
    }
    return false;
}

bool WaitForText(const std::string& file, const std::string& text) {
    for (int i = 0; i < 300; ++i) {
        if (Contains(ReadTestFile(file), text))
            return true;
        QThread::msleep(10);
    }
    return false;
}

// zoptra-cli --json download-fonts | head -1: the reader goes after one line. The job is broken
// off as after Ctrl-C, and the display answers at its own speed again.
TEST(Pipes, AReaderThatGoesBreaksTheJobOff) {
    EnsureCoreApplication();
    auto display = StartDisplay("TQ410--MKB", 19200);
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    const pid_t pid = SpawnCli({"--json", "-p", display->PortPath(), "download-fonts"}, pipeEnds[1],
                               OpenForOutput("head.err"));
    ASSERT_TRUE(WaitForTransfer(*display, TransferPhase::ReceivingBlocks));
    char first[256];
    EXPECT_GT(::read(pipeEnds[0], first, sizeof first), 0);
    ::close(pipeEnds[0]);
    EXPECT_EQ(WaitExit(pid), 1);
    const std::string err = ReadTestFile("head.err");
    EXPECT_TRUE(Contains(err, "zoptra-cli: interrupted by SIGPIPE")) << err;
    ASSERT_TRUE(display->WaitQuiet());
    EXPECT_EQ(display->LineBaud(), 19200u);
    const CliRun identify = RunCliInProcess({"-p", display->PortPath(), "-b", "19200", "identify"});
    EXPECT_EQ(identify.status, 0) << identify.err;
}

// The first Ctrl-C starts the wind-down (the display is given time to drop the file) and says
// so; a second one ends the run at once, by SIGINT, saying where the display may be.
TEST(Signals, ASecondCtrlCEndsAtOnce) {
    EnsureCoreApplication();
    auto display = StartDisplay("TQ410-MK", 19200);
    const pid_t pid = SpawnCli({"-p", display->PortPath(), "download-fonts"},
                               OpenForOutput("twice.out"), OpenForOutput("twice.err"));
    ASSERT_TRUE(WaitForTransfer(*display, TransferPhase::ReceivingFile));
    ASSERT_EQ(kill(pid, SIGINT), 0);
    const bool told = WaitForText("twice.err", "Ctrl-C again ends at once");
    ASSERT_EQ(kill(pid, SIGINT), 0);
    EXPECT_TRUE(told) << ReadTestFile("twice.err");
    EXPECT_EQ(WaitExit(pid), 128 + SIGINT);
    const std::string err = ReadTestFile("twice.err");
    EXPECT_TRUE(Contains(err,
                         "zoptra-cli: SIGINT again: ending at once; the display may still be "
                         "at 115200 baud"))
        << err;
    EXPECT_FALSE(Contains(err, "interrupted by SIGINT")) << "the wind-down did not run to its end";
}

// qr --image switches the line to 115200 for the picture: Ctrl-C meanwhile lets the flow put the
// line back before the run ends.
TEST(Signals, CtrlCDuringAQrPictureLeavesTheDisplayAtItsSpeed) {
    EnsureCoreApplication();
    // The flow keeps the display at 115200 for 0.9 s at least (its pauses alone).
    auto display = StartDisplay("TQ410-MKC", 19200);
    const std::string file = WrittenPicture("qr-white.png", Pixels(192, 192, test::kWhite));
    const pid_t pid = SpawnCli({"-p", display->PortPath(), "-b", "19200", "qr", "--image", file},
                               OpenForOutput("qr.out"), OpenForOutput("qr.err"));
    bool atTransferSpeed = false;
    for (int i = 0; i < 1000 && !atTransferSpeed; ++i) {
        atTransferSpeed = display->LineBaud() == 115200u;
        if (!atTransferSpeed)
            QThread::msleep(5);
    }
    ASSERT_TRUE(atTransferSpeed) << "the line never went to 115200";
    ASSERT_EQ(kill(pid, SIGINT), 0);
    EXPECT_EQ(WaitExit(pid), 1);
    const std::string err = ReadTestFile("qr.err");
    EXPECT_TRUE(Contains(err, "zoptra-cli: interrupted by SIGINT")) << err;
    ASSERT_TRUE(display->WaitQuiet());
    EXPECT_EQ(display->LineBaud(), 19200u);
}

// A FIFO where the key file should be: refused before anything is sent, at once.
TEST(KeyFiles, AFifoIsAnInputError) {
    EnsureCoreApplication();
    auto display = StartDisplay("TQ410-MK", 19200);
    const auto fifo = TempFolder() / "keys-fifo.conf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t pid =
        SpawnCli({"-p", display->PortPath(), "download-fonts"}, OpenForOutput("fifo.out"),
                 OpenForOutput("fifo.err"), {{"ZOPTRA_KEY_FILE", fifo.string()}});
    EXPECT_EQ(WaitExit(pid, std::chrono::seconds(20)), 2);
    const std::string err = ReadTestFile("fifo.err");
    EXPECT_TRUE(Contains(err, "zoptra-cli: Key file " + fifo.string() + ": is not a regular file"))
        << err;
    ASSERT_TRUE(display->WaitQuiet());
    EXPECT_EQ(display->Counters().bytesIn, 0u);
}

}  // namespace
}  // namespace zoptra::cli::testing

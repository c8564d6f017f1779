// zoptra-cli ports and doctor on fake trees laid out as the kernel lays out real adapters, with
// virtual displays behind them; a killed display's link; the latency timer of a transfer; the
// speed remembered per port.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/select.h>
#include <unistd.h>

#include <QThread>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "comm/SpeedMemory.h"
#include "comm/SystemRoot.h"
#include "comm/testing/FakeSystemTree.h"
#include "tests/app/cli/CliTestSupport.h"
#include "tests/core/ScopedEnvironment.h"

namespace zoptra::cli::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::vector<std::string>> Columns(const std::string& out) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '\t'))
            fields.push_back(cell);
        rows.push_back(fields);
    }
    return rows;
}

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

class CliPorts : public ScopedEnvironment {
  protected:
    void SetUp() override {
        EnsureCoreApplication();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = TempFolder() / (std::string("ports-") + info->name());
        fs::create_directories(dir / "run");
        fs::permissions(dir / "run", fs::perms::owner_all, fs::perm_options::replace);
        Set("XDG_RUNTIME_DIR", (dir / "run").c_str());
        Set("XDG_STATE_HOME", (dir / "state").c_str());
        tree.emplace(dir / "system");
        root.emplace((dir / "system").string());
        Set("ZOPTRA_SYSTEM_ROOT", (dir / "system").c_str());  // for the programs it spawns
    }
    void TearDown() override {
        root.reset();
        ScopedEnvironment::TearDown();
    }

    fs::path dir;
    std::optional<FakeSystemTree> tree;
    std::optional<ScopedSystemRoot> root;
};

TEST_F(CliPorts, EachPortALinePathFirstThenItsIdentity) {
    const std::string ftdi = tree->AddUsbAdapter(FakeFt232r());
    tree->AddUsbAdapter(FakeCh340());
    tree->AddUsbAdapter(FakeCdcAcm());
    tree->AddBuiltInUart("ttyS0");
    tree->AddPlaceholderUart("ttyS1");
    const CliRun run = RunCliInProcess({"ports"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = Columns(run.out);
    ASSERT_EQ(rows.size(), 4u) << run.out;
    EXPECT_EQ(rows[0][0], "/dev/ttyACM0");
    EXPECT_EQ(rows[1],
              (std::vector<std::string>{"/dev/ttyUSB0", "usb", "FT232R USB UART (0403:6001)",
                                        "ftdi_sio", "0403:6001", "FTDI", "A50285BI", ftdi}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{
                           "/dev/ttyUSB2", "usb", "USB Serial (1a86:7523)", "ch341", "1a86:7523",
                           "-", "-", "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0"}));
    EXPECT_EQ(rows[3], (std::vector<std::string>{"/dev/ttyS0", "built-in", "built-in serial port",
                                                 "serial", "-", "-", "-", "-"}));

    const CliRun json = RunCliInProcess({"--json", "ports"});
    const nlohmann::json result = json.JsonLines().back();
    ASSERT_EQ(result["ports"].size(), 4u);
    const nlohmann::json& adapter = result["ports"][1];
    EXPECT_EQ(adapter["path"], "/dev/ttyUSB0");
    EXPECT_EQ(adapter["kind"], "usb");
    EXPECT_EQ(adapter["driver"], "ftdi_sio");
    EXPECT_EQ(adapter["vendor_id"], "0403");
    EXPECT_EQ(adapter["product_id"], "6001");
    EXPECT_EQ(adapter["product"], "FT232R USB UART");
    EXPECT_EQ(adapter["serial"], "A50285BI");
    EXPECT_EQ(adapter["by_id"], ftdi);
}

TEST_F(CliPorts, DoctorExplainsAnAdapterWithADisplayBehindIt) {
    auto display = StartDisplay("TQ410-MK", 38400);
    const std::string byId = tree->AddUsbAdapter(FakeFt232r());
    tree->PlugInto("ttyUSB0", display->PortPath());
    // Another program with the port open (the child only makes system calls: the display's
    // thread may hold the allocator's lock at the fork).
    const std::string node = Rooted("/dev/ttyUSB0");
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd = ::open(node.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        ::pause();
        ::_exit(fd >= 0 ? 0 : 1);
    }
    QThread::msleep(50);
    const CliRun run = RunCliInProcess({"-p", byId, "doctor"});
    ::kill(holder, SIGKILL);
    WaitExit(holder);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const std::string& part :
         {byId + " \u2014 FT232R USB UART (0403:6001)", std::string("  driver: ftdi_sio"),
          "  held by: PID " + std::to_string(holder) + " (",
          std::string("  latency timer: 16 ms; block transfers reach about 0.54 of the line "
                      "rate (0.85 at 1 ms)"),
          std::string("  display: TQ410-MK at 38400 baud, firmware V14")}) {
        EXPECT_TRUE(Contains(run.out, part)) << part << "\n" << run.out;
    }
    const CliRun json = RunCliInProcess({"--json", "-p", byId, "doctor"});
    const nlohmann::json result = json.JsonLines().back();
    EXPECT_EQ(result["exit"], 0);
    EXPECT_EQ(result["ports"][0]["latency_timer_ms"], 16);
    EXPECT_EQ(result["ports"][0]["display"]["baud"], 38400);
    EXPECT_EQ(result["ports"][0]["display"]["firmware"], 14);
}

TEST_F(CliPorts, DoctorWithoutAnyDisplayEndsWith3) {
    tree->AddUsbAdapter(FakeCh340());  // nothing behind it: its node is no terminal
    const CliRun run = RunCliInProcess({"-b", "9600", "doctor"});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(Contains(run.out, "/dev/ttyUSB2 \u2014 USB Serial (1a86:7523)")) << run.out;
    EXPECT_TRUE(Contains(run.out, "  display: none answered at 9600 (")) << run.out;
    EXPECT_FALSE(Contains(run.out, "latency timer")) << run.out;
    EXPECT_TRUE(Contains(run.err, "no display answered")) << run.err;
}

// A display of its own process, registered; its pty and link from what it prints.
struct SpawnedDisplay {
    pid_t pid = -1;
    std::string pty;
    std::string link;
};

SpawnedDisplay SpawnRegisteredDisplay(const std::string& outName) {
    SpawnedDisplay d;
    d.pid = SpawnProgram(ZOPTRA_VDISPLAY_PATH, {"--model", "TQ410-MK", "--baud", "9600"},
                         OpenForOutput(outName), STDERR_FILENO);
    for (int i = 0; i < 500 && d.link.empty(); ++i) {
        QThread::msleep(10);
        std::istringstream in(ReadTestFile(outName));
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("port=", 0) == 0)
                d.pty = line.substr(5);
            if (line.rfind("link=", 0) == 0)
                d.link = line.substr(5);
        }
    }
    return d;
}

// A spawned run may write its errors to the test's own stderr: that stays open in the test.
// (Closed, its number went to the next terminal the test opened, and a later run's error lines
// went to that terminal: after the test below, the latency test's display never heard the run.)
TEST_F(CliPorts, ARunGivenTheTestsStderrLeavesItOpen) {
    const pid_t run = SpawnCli({"--version"}, OpenForOutput("version.out"), STDERR_FILENO);
    EXPECT_EQ(WaitExit(run), 0);
    EXPECT_NE(::fcntl(STDERR_FILENO, F_GETFD), -1) << "the test's stderr was closed";
    const int next = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_GT(next, STDERR_FILENO) << "a new descriptor took the number of stderr";
    ::close(next);
}

// A killed display leaves its link; once its pty number belongs to somebody else's terminal
// the link must lead nowhere.
TEST_F(CliPorts, TheLinkOfAKilledDisplayIsRefusedAndRemoved) {
    // Other programs open ptys too and may take the freed number first: a few rounds.
    SpawnedDisplay display;
    std::vector<std::pair<int, int>> terminals;
    int master = -1;
    for (int round = 0; round < 8 && master < 0; ++round) {
        display = SpawnRegisteredDisplay("vdisplay-" + std::to_string(round));
        ASSERT_FALSE(display.link.empty()) << "the display registered no link";
        EXPECT_EQ(Columns(RunCliInProcess({"ports"}).out).at(0).at(0), display.link);
        ASSERT_EQ(::kill(display.pid, SIGKILL), 0);
        WaitExit(display.pid);
        for (int i = 0; i < 8 && master < 0; ++i) {
            int m = -1;
            int s = -1;
            ASSERT_EQ(::openpty(&m, &s, nullptr, nullptr, nullptr), 0);
            terminals.emplace_back(m, s);
            if (::ttyname(s) == display.pty)
                master = m;
        }
    }
    ASSERT_GE(master, 0) << "the pty number was never given out again";
    ASSERT_TRUE(fs::is_symlink(display.link));

    const CliRun text = RunCliInProcess({"-p", display.link, "-b", "9600", "text", "HELLO"});
    EXPECT_EQ(text.status, 3);
    EXPECT_TRUE(Contains(text.err, "no longer running")) << text.err;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(master, &readable);
    timeval wait{0, 200'000};
    EXPECT_EQ(::select(master + 1, &readable, nullptr, nullptr, &wait), 0)
        << "bytes reached the other terminal";

    const CliRun ports = RunCliInProcess({"ports"});
    EXPECT_FALSE(Contains(ports.out, display.link)) << ports.out;
    EXPECT_FALSE(fs::is_symlink(display.link));
    for (const auto& [m, s] : terminals) {
        ::close(m);
        ::close(s);
    }
}

// The adapter answers at once while a transfer runs, and its old timer comes back when the
// transfer is broken off.
TEST_F(CliPorts, AnInterruptedTransferPutsTheLatencyTimerBack) {
    auto display = StartDisplay("TQ410--MKB", 19200);
    tree->AddUsbAdapter(FakeFt232r());
    tree->PlugInto("ttyUSB0", display->PortPath());
    const pid_t cli = SpawnCli({"--json", "-p", "/dev/ttyUSB0", "download-fonts"},
                               OpenForOutput("latency-fonts.json"), STDERR_FILENO);
    bool midTransfer = false;
    for (int i = 0; i < 3000 && !midTransfer; ++i) {
        midTransfer = display->Phase() == TransferPhase::ReceivingBlocks;
        if (!midTransfer)
            QThread::msleep(10);
    }
    ASSERT_TRUE(midTransfer) << "the transfer did not begin";
    EXPECT_EQ(FirstLine(tree->LatencyTimerFile("ttyUSB0")), "1");
    ASSERT_EQ(::kill(cli, SIGINT), 0);
    EXPECT_EQ(WaitExit(cli), 1);
    EXPECT_EQ(FirstLine(tree->LatencyTimerFile("ttyUSB0")), "16");
}

// The speed is remembered by the adapter's by-id name; a corrupt file is no obstacle and is
// written anew; a remembered speed that no longer answers costs one try, nothing else.
TEST_F(CliPorts, ConnectRemembersTheSpeedPerAdapter) {
    auto display = StartDisplay("TQ410-MK", 57600);
    const std::string byId = tree->AddUsbAdapter(FakeFt232r());
    tree->PlugInto("ttyUSB0", display->PortPath());
    fs::create_directories(SpeedMemoryFile().parent_path());
    std::ofstream(SpeedMemoryFile()) << "{\"ports\": {\"x\": 1";  // cut off
    const CliRun first = RunCliInProcess({"-p", "/dev/ttyUSB0", "identify"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(RememberedSpeed(byId), 57600);
    const nlohmann::json file =
        nlohmann::json::parse(std::ifstream(SpeedMemoryFile()), nullptr, false);
    EXPECT_EQ(file["ports"][fs::path(byId).filename().string()], 57600) << file.dump();

    RememberSpeed(byId, 9600);  // the display has moved since
    const CliRun moved = RunCliInProcess({"-p", byId, "identify"});
    EXPECT_EQ(moved.status, 0) << moved.err;
    EXPECT_TRUE(Contains(moved.out, "speed: 57600")) << moved.out;
    EXPECT_EQ(RememberedSpeed("/dev/ttyUSB0"), 57600);
}

// Twenty runs at once, each on a display of its own, remember twenty speeds: each one changes the
// file under the lock beside it. (Runs that read the file at the same time used to write back
// each other's old state.)
class CliSpeeds : public ScopedEnvironment {
  protected:
    void SetUp() override {
        EnsureCoreApplication();
        const fs::path state = TempFolder() / "speeds-state";
        fs::remove_all(state);
        Set("XDG_STATE_HOME", state.c_str());
    }
};

TEST_F(CliSpeeds, TwentyRunsAtOnceRememberTwentySpeeds) {
    constexpr int kTogether = 20;
    // At one speed the runs find their displays at the same moment and write at once.
    std::vector<std::unique_ptr<VirtualDisplay>> displays;
    for (int i = 0; i < kTogether; ++i)
        displays.push_back(StartDisplay("TQ410-MK", 9600));
    std::vector<pid_t> runs;
    for (int i = 0; i < kTogether; ++i) {
        const std::string out = "identify-" + std::to_string(i);
        runs.push_back(SpawnCli({"-p", displays[i]->PortPath(), "identify"},
                                OpenForOutput(out + ".out"), OpenForOutput(out + ".err")));
    }
    for (int i = 0; i < kTogether; ++i)
        EXPECT_EQ(WaitExit(runs[i]), 0) << ReadTestFile("identify-" + std::to_string(i) + ".err");
    const nlohmann::json file =
        nlohmann::json::parse(std::ifstream(SpeedMemoryFile()), nullptr, false);
    ASSERT_TRUE(file.contains("ports")) << file.dump();
    EXPECT_EQ(file["ports"].size(), static_cast<std::size_t>(kTogether)) << file.dump();
    for (int i = 0; i < kTogether; ++i)
        EXPECT_EQ(RememberedSpeed(displays[i]->PortPath()), 9600) << i;
}

}  // namespace
}  // namespace zoptra::cli::testing

// Transfer speed and memory of the engine on the tool's own serial layer, through a
// pseudo-terminal, against the virtual display pacing its line at 115200 baud.
//
//   zoptra-engine-bench [--quick]
//
// Prints, for one 102400-byte font item: payload bytes per second by block requests with a
// turnaround of 0, 2 and 16 ms, and by make-file; each with its ratio to the line's 11520 bytes
// per second. Then the peak memory growth while the 4.8 MB GBK font goes out as a file (line
// not paced, the harder case for queued progress steps). --quick runs only the block requests
// without turnaround and the make-file figure.
// The rate is measured on the display's side: from the first block it takes in to the moment it
// has stored the item, so the fixed pauses of the job (authentication, probes, speed switches)
// are not counted.

#include <sys/resource.h>

#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "comm/Line.h"
#include "engine/DisplayLine.h"
#include "engine/Engine.h"
#include "engine/TaskLoop.h"
#include "engine/testing/QuietHost.h"
#include "protocol/LcdPort.h"
#include "resources/BuiltinResources.h"
#include "tools/vdisplay/VirtualDisplay.h"

namespace zoptra {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kLineBytesPerSecond = 11520.0;
constexpr int kCp850Row = 5;
constexpr int kGbkRow = 16;

// Keeps what a failed run would tell the operator.
class BenchHost : public QuietHost {
  public:
    void ShowLogOnRichEdit(const std::u16string& text, bool isError) override {
        lastLog = text;
        logError = isError;
    }
    MsgAnswer ShowMsg(const std::u16string& text, MsgIcon) override {
        lastBox = text;
        return MsgAnswer::Yes;
    }
    std::string ChosenFile() override { return file; }
    void JobFinished(const JobResult& r) override { result = r; }

    std::string file;
    std::u16string lastLog;
    bool logError = false;
    std::u16string lastBox;
    std::optional<JobResult> result;
};

// The tool's line, timing how long the engine takes from noticing a request to having written
// its answer.
class TimedLine : public DisplayLine {
  public:
    explicit TimedLine(std::unique_ptr<DisplayLine> inner) : inner_(std::move(inner)) {}

    Status CheckDevice() override { return inner_->CheckDevice(); }
    bool IsOpen() override { return inner_->IsOpen(); }
    Status Open() override { return inner_->Open(); }
    Status WaitDevice(bool keepOpen) override { return inner_->WaitDevice(keepOpen); }
    void Close() override { inner_->Close(); }
    std::int32_t OperatorBaudRate() override { return inner_->OperatorBaudRate(); }
    void SetDisplayLinkSpeed(std::int32_t b) override { inner_->SetDisplayLinkSpeed(b); }
    void SetPortBaudRate(std::int32_t b) override { inner_->SetPortBaudRate(b); }
    Status StartDownload(std::string_view a, std::string_view s) override {
        return inner_->StartDownload(a, s);
    }
    Status MakeFile(std::string_view f, std::string_view s, std::string_view c) override {
        return inner_->MakeFile(f, s, c);
    }
    Status WaitUpgradeReady() override { return inner_->WaitUpgradeReady(); }
    void RestartDisplay() override { inner_->RestartDisplay(); }
    std::uint32_t FirmwareVersion() override { return inner_->FirmwareVersion(); }
    Status SendSetting(const SettingCommand& c) override { return inner_->SendSetting(c); }
    void SendBlock(std::string_view field, std::string_view block) override {
        inner_->SendBlock(field, block);
        const Clock::rep ready = ready_.exchange(0);
        if (ready != 0) {
            const double us = std::chrono::duration<double, std::micro>(
                                  Clock::now() - Clock::time_point(Clock::duration(ready)))
                                  .count();
            sumUs += us;
            maxUs = std::max(maxUs, us);
            ++answers;
        }
    }
    Status Write(std::string_view bytes) override { return inner_->Write(bytes); }
    Status WaitCrcReport(std::string_view e) override { return inner_->WaitCrcReport(e); }
    PortWaitResult WaitReadable(std::chrono::nanoseconds timeout) override {
        const PortWaitResult r = inner_->WaitReadable(timeout);
        if (r == PortWaitResult::Readable) {
            Clock::rep expected = 0;
            ready_.compare_exchange_strong(expected, Clock::now().time_since_epoch().count());
        }
        return r;
    }
    bool ReadWaiting(std::string& chunk) override { return inner_->ReadWaiting(chunk); }
    bool IsHungUp() override { return inner_->IsHungUp(); }

    double sumUs = 0;
    double maxUs = 0;
    int answers = 0;

  private:
    std::unique_ptr<DisplayLine> inner_;
    std::atomic<Clock::rep> ready_{0};
};

std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

std::filesystem::path TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zoptra-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    return pattern;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Run {
    bool ok = false;
    double seconds = 0;        // from the first block taken in to the item stored
    std::uint64_t blocks = 0;  // taken in after the clock started
    std::string outcome;
    double meanTurnaroundUs = 0;  // the engine's, from noticing a request to its answer written
    double maxTurnaroundUs = 0;
};

// One single-item job of `file` as item row `itemRow` on a display of `modelRow`.
Run Transfer(const std::filesystem::path& folder, int modelRow, int itemRow,
             const std::string& file, bool pace, std::chrono::milliseconds turnaround) {
    VirtualDisplayOptions options;
    options.modelName = "TQ410-MKC";
    if (modelRow == 5) {
        options.modelName = "TQ410-MK";
    }
    options.baud = 115200;
    options.pace = pace;
    options.turnaround = turnaround;
    options.registerPort = false;
    VirtualDisplay display(options);
    std::string error;
    if (!display.Start(&error)) {
        return {false, 0, 0, "virtual display: " + error};
    }
    const std::filesystem::path keys = folder / "keys.conf";
    if (!WriteDisplayKeyFile(keys, display.Keys(), &error)) {
        return {false, 0, 0, "key file: " + error};
    }
    setenv("ZOPTRA_KEY_FILE", keys.c_str(), 1);
    const std::string port = display.PortPath();
    Line line({std::u16string(port.begin(), port.end()), 115200, kLangEnglishUs});

    // Watches the display's counters from a thread of its own.
    std::atomic<bool> watching{true};
    std::atomic<Clock::rep> firstBlock{0};
    std::atomic<Clock::rep> stored{0};
    std::atomic<std::uint64_t> blocks{0};
    std::atomic<std::uint64_t> blocksAtFirst{0};
    std::thread watcher([&] {
        const std::uint64_t storedBefore = display.Counters().itemsStored;
        while (watching) {
            const DisplayCounters c = display.Counters();
            const Clock::rep now = Clock::now().time_since_epoch().count();
            if (c.blocksReceived > 0 && firstBlock == 0) {
                firstBlock = now;
                blocksAtFirst = c.blocksReceived;
            }
            if (c.itemsStored > storedBefore && stored == 0) {
                stored = now;
                blocks = c.blocksReceived;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    BenchHost host;
    host.file = file;
    auto timedLine = std::make_unique<TimedLine>(MakeProtocolLine(line));
    TimedLine& timed = *timedLine;
    Engine engine(host, std::move(timedLine));
    if (engine.StartSingleDownload(modelRow, itemRow)) {
        while (!host.result) {
            ThreadTaskLoop().RunFor(std::chrono::milliseconds(50));
        }
    }
    watching = false;
    watcher.join();
    LcdClose(line);
    Run run;
    run.outcome = Narrow(host.lastLog) + " / " + Narrow(host.lastBox);
    run.ok = host.result && host.result->end == JobEnd::Done && host.result->succeeded == 1 &&
             stored != 0 && firstBlock != 0;
    if (run.ok) {
        run.seconds = std::chrono::duration<double>(Clock::duration(stored - firstBlock)).count();
        run.blocks = blocks - blocksAtFirst;
        if (timed.answers > 0) {
            run.meanTurnaroundUs = timed.sumUs / timed.answers;
            run.maxTurnaroundUs = timed.maxUs;
        }
    }
    return run;
}

void Report(const char* label, const Run& run) {
    if (!run.ok) {
        std::printf("%-36s FAILED (%s)\n", label, run.outcome.c_str());
        return;
    }
    // What the display had taken in when the clock started is not counted.
    const double bytes = static_cast<double>(run.blocks) * 256.0;
    const double rate = bytes / run.seconds;
    std::printf("%-36s %9.0f B/s  %.3f of the line  (%.2f s)", label, rate,
                rate / kLineBytesPerSecond, run.seconds);
    if (run.maxTurnaroundUs > 0) {
        std::printf("  engine answers in %.0f us (max %.0f us)", run.meanTurnaroundUs,
                    run.maxTurnaroundUs);
    }
    std::printf("\n");
}

int Main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    const std::filesystem::path folder = TempFolder();
    const auto font = BuiltinResourceBytes("CP850_800X480");
    const auto gbk = BuiltinResourceBytes("CP936_GBK_800X480");
    if (!font || !gbk) {
        std::fprintf(stderr, "built-in fonts missing\n");
        return 2;
    }
    const std::string fontFile = (folder / "850_80x40.bin").string();
    WriteFile(fontFile, *font);
    std::printf(
        "item: CP850, %zu bytes; line 115200 baud = %.0f B/s; protocol ceiling for "
        "block requests 256/290 = 0.883\n",
        font->size(), kLineBytesPerSecond);

    Report("block requests, turnaround 0 ms",
           Transfer(folder, 2, kCp850Row, fontFile, true, std::chrono::milliseconds(0)));
    if (!quick) {
        Report("block requests, turnaround 2 ms",
               Transfer(folder, 2, kCp850Row, fontFile, true, std::chrono::milliseconds(2)));
        Report("block requests, turnaround 16 ms",
               Transfer(folder, 2, kCp850Row, fontFile, true, std::chrono::milliseconds(16)));
    }
    Report("make-file, turnaround 0 ms",
           Transfer(folder, 5, kCp850Row, fontFile, true, std::chrono::milliseconds(0)));

    if (quick) {
        std::filesystem::remove_all(folder);
        return 0;
    }
    const std::string gbkFile = (folder / "936_gbk_40x40.bin").string();
    WriteFile(gbkFile, *gbk);
    const long before = PeakRssKiB();
    const Run big = Transfer(folder, 5, kGbkRow, gbkFile, false, std::chrono::milliseconds(0));
    const long after = PeakRssKiB();
    std::printf(
        "GBK font %zu bytes as a file (line not paced): %s, peak memory growth %.1f MiB "
        "(tool and in-process virtual display)\n",
        gbk->size(), big.ok ? "stored" : big.outcome.c_str(),
        static_cast<double>(after - before) / 1024.0);
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace
}  // namespace zoptra

int main(int argc, char** argv) {
    return zoptra::Main(argc, argv);
}

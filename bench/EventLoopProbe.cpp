// How long the window's event loop is held while it waits on the line: the real window
// (offscreen unless a display is given) on the in-process virtual display, pacing its line at
// the baud rate, its buttons pressed as an operator would. A 5 ms timer of the window's thread
// notes the gap between its ticks; the longest gap less the interval is the longest block. The
// goal is under 100 ms.
//
//   cmake --build <dir> --target zoptra-eventloop-probe && <dir>/bench/zoptra-eventloop-probe
//
// Against a silent display All Download runs for --silent-seconds (default 10) and the window
// is then closed: the close, the break-off between two commands and the end are probed too.

#include <pthread.h>
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "comm/PortIdentity.h"
#include "tools/vdisplay/VirtualDisplay.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/TfrmZoptraMain.h"
#include "ui/pictures/PictureTab.h"

namespace zoptra {
namespace {

using Steady = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kProbeInterval(5);

// Yes to every question, OK to every other box; counts them.
class AnsweringBoxes : public MessageBoxes {
  public:
    MsgAnswer Show(QWidget*, const QString&, const QString& text, MsgIcon icon) override {
        ++shown;
        last = text;
        return icon == MsgIcon::Question ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    int shown = 0;
    QString last;
};

class Probe {
  public:
    Probe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kProbeInterval);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const Steady::time_point now = Steady::now();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void Start() {
        longest_ = Steady::duration::zero();
        last_ = Steady::now();
        timer_.start();
    }
    // The longest block since Start, in milliseconds.
    double Stop() {
        timer_.stop();
        const auto block = std::max(longest_ - kProbeInterval, Steady::duration::zero());
        return std::chrono::duration<double, std::milli>(block).count();
    }

  private:
    QTimer timer_;
    Steady::time_point last_;
    Steady::duration longest_{};
};

// Runs an event loop until `done` holds or `limit` has passed, looking every 20 ms. It sleeps
// while no event is due, as the program's own loop does, so that the CPU time of the window's
// thread is the window's and not this loop's.
bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    QElapsedTimer guard;
    guard.start();
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done() || guard.elapsed() >= std::chrono::milliseconds(limit).count()) {
            loop.quit();
        }
    });
    look.start(20);
    if (!done()) {
        loop.exec();
    }
    return done();
}

// Presses a button from the event loop (as a click does) and probes until its handler has
// returned and `finished` holds.
double Press(QPushButton* button, const std::function<bool()>& finished, Probe& probe,
             std::chrono::seconds limit = std::chrono::seconds(120)) {
    bool returned = false;
    probe.Start();
    QTimer::singleShot(0, button, [button, &returned] {
        button->click();
        returned = true;
    });
    const bool ended = RunUntil([&] { return returned && finished(); }, limit);
    const double block = probe.Stop();
    if (!ended) {
        std::printf("  (did not end within %lld s)\n", static_cast<long long>(limit.count()));
    }
    return block;
}

std::unique_ptr<VirtualDisplay> StartDisplay(bool silent, const DisplayKeys& keys) {
    VirtualDisplayOptions options;
    options.modelName = "TQ410-MK";
    options.baud = 9600;
    options.pace = true;
    options.keys = keys;
    options.faults.silent = silent;
    options.registerPort = false;
    auto display = std::make_unique<VirtualDisplay>(options);
    std::string error;
    if (!display->Start(&error)) {
        std::fprintf(stderr, "virtual display: %s\n", error.c_str());
        return nullptr;
    }
    return display;
}

std::unique_ptr<TfrmZoptraMain> WindowOn(const VirtualDisplay& display, AnsweringBoxes& boxes) {
    const std::string port = display.PortPath();
    MainWindowSeams seams;
    seams.messages = &boxes;
    seams.portList = [port](std::vector<PortIdentity>& list, std::u16string&) {
        PortIdentity identity;
        identity.path = port;
        identity.kind = PortKind::VirtualDisplay;
        list = {identity};
        return true;
    };
    seams.imageConvert = [](int, QImage& bitmap) {
        bitmap.fill(QColor(40, 90, 160));
        return true;
    };
    auto window = std::make_unique<TfrmZoptraMain>(std::move(seams));
    window->show();
    return window;
}

QPushButton* Button(QWidget& window, const char* name) {
    return window.findChild<QPushButton*>(QString::fromLatin1(name));
}

void Report(const char* what, double blockMs) {
    std::printf("  %-44s longest block %7.1f ms%s\n", what, blockMs,
                blockMs < 100.0 ? "" : "  (over 100 ms)");
}

// The CPU time of the calling thread, in seconds.
double ThreadCpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// As the program ends: the application's event loop runs while All Download waits on a silent
// display, the application is asked to quit, and the window is destroyed once the loop has
// returned. Measured from another thread on the window thread's own clock: the CPU time that
// thread uses in `seconds` after the quit.
void QuitWhileWaiting(const DisplayKeys& keys, int seconds) {
    std::printf("The application asked to quit while All Download waits on a silent display:\n");
    auto answering = StartDisplay(false, keys);
    AnsweringBoxes boxes;
    auto window = WindowOn(*answering, boxes);
    const auto idle = [&] { return !window->IsWaitingOnLine(); };
    Button(*window, "btnConnect")->click();
    RunUntil(idle, std::chrono::seconds(120));
    answering.reset();
    auto display = StartDisplay(true, keys);
    const std::string port = display->PortPath();
    window->ConnectionSettings().port = std::u16string(port.begin(), port.end());

    clockid_t windowClock{};
    pthread_getcpuclockid(pthread_self(), &windowClock);
    std::atomic<bool> quitAsked{false};
    double cpuSeconds = -1;
    std::thread sampler([&] {
        while (!quitAsked) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double before = ThreadCpuSeconds(windowClock);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        cpuSeconds = ThreadCpuSeconds(windowClock) - before;
    });
    QTimer::singleShot(0, [&] { Button(*window, "btn_AllDownload")->click(); });
    QTimer::singleShot(std::chrono::milliseconds(500), [&] {
        quitAsked = true;
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    const Steady::time_point returned = Steady::now();
    window.reset();  // as main() ends
    std::printf("  the window was gone %.1f s after the event loop returned\n",
                std::chrono::duration<double>(Steady::now() - returned).count());
    sampler.join();
    std::printf("  the window's thread used %.3f s of CPU in the %d s after the quit\n", cpuSeconds,
                seconds);
}

// "Font Download" against an unpaced display of a model that stores files (the 4.8 MB
// CP936_GBK font among the items): the CPU time of the window's thread for the whole job.
void FontDownloadCpu(const DisplayKeys& keys) {
    VirtualDisplayOptions options;
    options.modelName = "TQ410-MK";
    options.baud = 9600;
    options.keys = keys;
    options.registerPort = false;
    VirtualDisplay display(options);
    std::string error;
    if (!display.Start(&error)) {
        std::fprintf(stderr, "virtual display: %s\n", error.c_str());
        return;
    }
    AnsweringBoxes boxes;
    auto window = WindowOn(display, boxes);
    const auto idle = [&] { return !window->IsWaitingOnLine(); };
    Button(*window, "btnConnect")->click();
    RunUntil(idle, std::chrono::seconds(120));
    clockid_t windowClock{};
    pthread_getcpuclockid(pthread_self(), &windowClock);
    const int shownBefore = boxes.shown;
    const double before = ThreadCpuSeconds(windowClock);
    const Steady::time_point began = Steady::now();
    QTimer::singleShot(0, [&] { window->StartFontJob(); });
    RunUntil([&] { return boxes.shown > shownBefore && idle(); }, std::chrono::seconds(600));
    std::printf(
        "Font Download (TQ410-MK, unpaced): %.1f s, the window's thread used %.2f s of "
        "CPU; the last box: %s\n",
        std::chrono::duration<double>(Steady::now() - began).count(),
        ThreadCpuSeconds(windowClock) - before, boxes.last.toStdString().c_str());
}

int Run(int silentSeconds, bool fonts) {
    QTemporaryDir dir;
    const DisplayKeys keys = GenerateDisplayKeys();
    const std::string keyFile = dir.filePath(QStringLiteral("keys.conf")).toStdString();
    std::string error;
    if (!WriteDisplayKeyFile(keyFile, keys, &error)) {
        std::fprintf(stderr, "key file: %s\n", error.c_str());
        return 1;
    }
    ::setenv("ZOPTRA_KEY_FILE", keyFile.c_str(), 1);
    Probe probe;
    double worstAnswering = 0;
    double worstSilent = 0;

    std::printf("A display that answers (TQ410-MK, 9600 baud, paced line):\n");
    {
        auto display = StartDisplay(false, keys);
        if (!display) {
            return 1;
        }
        AnsweringBoxes boxes;
        auto window = WindowOn(*display, boxes);
        const auto idle = [&] { return !window->IsWaitingOnLine(); };
        const auto step = [&](const char* what, const char* button) {
            const double block = Press(Button(*window, button), idle, probe);
            Report(what, block);
            worstAnswering = std::max(worstAnswering, block);
        };
        step("Connect", "btnConnect");
        step("Get Setting", "btn_GetSetting");
        step("welcome message \"Setting\"", "btn_DownloadSetting");
        step("code page \"Setting\"", "btn_DownloadCodePage");
        step("Header \"Setting\"", "btn_HeaderSet");
        step("All Download", "btn_AllDownload");
        Button(*window->Pictures(), "Button24")->click();  // "+" of slot 74
        const double picture =
            Press(Button(*window->Pictures(), "btn_DownloadPictrue"), idle, probe);
        Report("picture job (slot 74)", picture);
        worstAnswering = std::max(worstAnswering, picture);
        std::printf("  boxes shown: %d, the last: %s\n", boxes.shown,
                    boxes.last.left(40).toUtf8().constData());
    }

    std::printf("A display that stops answering (--fault silent):\n");
    {
        auto answering = StartDisplay(false, keys);
        AnsweringBoxes boxes;
        auto window = WindowOn(*answering, boxes);
        const auto idle = [&] { return !window->IsWaitingOnLine(); };
        Button(*window, "btnConnect")->click();  // connected while it answered
        RunUntil(idle, std::chrono::seconds(120));
        answering.reset();
        auto display = StartDisplay(true, keys);
        const std::string port = display->PortPath();
        window->ConnectionSettings().port = std::u16string(port.begin(), port.end());

        const double group = Press(Button(*window, "btn_DownloadSetting"), idle, probe);
        Report("welcome message \"Setting\"", group);
        worstSilent = std::max(worstSilent, group);

        bool closed = false;
        probe.Start();
        QTimer::singleShot(0, [&] { Button(*window, "btn_AllDownload")->click(); });
        // Taken when the close is asked, not reckoned ahead: a coarse timer may fire 5 % early.
        Steady::time_point closeAsked = Steady::now();
        QTimer::singleShot(std::chrono::seconds(silentSeconds), [&] {
            closeAsked = Steady::now();
            window->close();
        });
        RunUntil([&] { return closed = !window->isVisible(); }, std::chrono::seconds(300));
        const double allDownload = probe.Stop();
        Report("All Download, then the window closed", allDownload);
        worstSilent = std::max(worstSilent, allDownload);
        std::printf("  closed %s, %.1f s after the close was asked\n", closed ? "yes" : "NO",
                    std::chrono::duration<double>(Steady::now() - closeAsked).count());
    }
    std::printf("Longest block: %.1f ms with an answering display, %.1f ms with a silent one\n",
                worstAnswering, worstSilent);
    if (fonts) {
        FontDownloadCpu(keys);
    }
    QuitWhileWaiting(keys, silentSeconds);
    return 0;
}

}  // namespace
}  // namespace zoptra

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int silentSeconds = 10;
    bool fonts = false;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 < argc && std::strcmp(argv[i], "--silent-seconds") == 0) {
            silentSeconds = std::atoi(argv[i + 1]);
        }
        fonts = fonts || std::strcmp(argv[i], "--fonts") == 0;
    }
    QApplication app(argc, argv);
    return zoptra::Run(std::max(1, silentSeconds), fonts);
}

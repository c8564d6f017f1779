// The progress display while the event loop is held ("All Download" runs inside its click),
// the slot progress bar at the end of a picture transfer, and a transfer broken off by closing
// the window.

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <functional>

#include "core/Clock.h"
#include "engine/Engine.h"
#include "tests/tools/vdisplay/KeyedDisplays.h"
#include "tests/ui/main/WindowFixture.h"
#include "tools/vdisplay/VirtualDisplay.h"
#include "ui/pictures/PictureTab.h"
#include "ui/servicetab/ServiceTab.h"

namespace zoptra::testing {
namespace {

using std::chrono::milliseconds;

QString SecondsPanel(TfrmZoptraMain& window) {
    return window.findChild<QLabel*>(QStringLiteral("StatusPanel3"))->text();
}

QTimer* Tmr1(TfrmZoptraMain& window) {
    return window.findChild<QTimer*>(QStringLiteral("tmr1"));
}

struct ClockStep {
    int advanceMs;                              // the clock moves on, the event loop is held
    std::function<void(TfrmZoptraMain&)> call;  // then the engine calls the window
    const char* seconds;                        // what panel 3 shows afterwards
};

TEST_F(WindowTest, ProgressCallsCountTheSecondsTheClockMeasuredWhileTheLoopIsHeld) {
    ManualClock clock;
    ScopedClock useClock(clock);
    auto window = MakeWindow();
    window->BeginProgress(u"All Settings Downloading......", 100, ProgressKind::Settings);
    const std::vector<ClockStep> steps = {
        {400, [](TfrmZoptraMain& w) { w.StepProgress(0, 0); }, ""},
        {700, [](TfrmZoptraMain& w) { w.ShowItemProgress(u"Header Settings ...", u"", 0); }, "1s"},
        {300, [](TfrmZoptraMain& w) { w.StepProgress(30, 0); }, "1s"},
        {2700, [](TfrmZoptraMain& w) { w.SetProgressMax(100, 0); }, "4s"},
        {0, [](TfrmZoptraMain& w) { w.StepProgress(60, 0); }, "4s"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        clock.Advance(milliseconds(steps[i].advanceMs));
        steps[i].call(*window);
        EXPECT_EQ(SecondsPanel(*window), steps[i].seconds) << "step " << i;
    }
    EXPECT_EQ(window->Fwait(), 4);
}

TEST_F(WindowTest, AfterACatchUpTheNextTickComesAtTheNextWholeSecond) {
    ManualClock clock;
    ScopedClock useClock(clock);
    auto window = MakeWindow();
    window->BeginProgress(u"", 100, ProgressKind::Settings);
    ASSERT_NE(Tmr1(*window), nullptr);
    EXPECT_EQ(Tmr1(*window)->interval(), 1000);
    clock.Advance(milliseconds(2300));
    window->StepProgress(10, 0);
    EXPECT_EQ(SecondsPanel(*window), "2s");
    // The tick held back with the loop must not count second 2 again: it comes at 3.0 s.
    EXPECT_EQ(Tmr1(*window)->interval(), 700);
    clock.Advance(milliseconds(700));
    window->tmr1Timer();
    EXPECT_EQ(SecondsPanel(*window), "3s");
    EXPECT_EQ(Tmr1(*window)->interval(), 1000);
    window->EndProgress();
    EXPECT_FALSE(Tmr1(*window)->isActive());
    clock.Advance(milliseconds(5000));
    window->StepProgress(20, 0);
    EXPECT_EQ(SecondsPanel(*window), "");
}

// The window as the engine sees it, noting panel 3 and the clock at every step.
class NotingWindow : public TfrmZoptraMain {
  public:
    using TfrmZoptraMain::TfrmZoptraMain;
    void BeginProgress(const std::u16string& text, int maximum, ProgressKind kind) override {
        TfrmZoptraMain::BeginProgress(text, maximum, kind);
        began = ActiveClock().Now();
    }
    void StepProgress(int position, int itemPos) override {
        TfrmZoptraMain::StepProgress(position, itemPos);
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::seconds>(ActiveClock().Now() - began);
        shown.push_back(SecondsPanel(*this));
        measured.push_back(elapsed.count() == 0 ? QString()
                                                : QStringLiteral("%1s").arg(elapsed.count()));
    }
    Clock::time_point began{};
    std::vector<QString> shown, measured;
};

TEST_F(WindowTest, AllDownloadShowsTheElapsedSecondsAsItGoes) {
    // A display that answers nothing: every echo and every wait between the commands runs
    // out on the clock, for seconds in all. The line waits for the window's thread at each
    // pause, so the clock stands still while the window shows a step.
    LockstepClock clock;
    ScopedClock useClock(clock);
    VirtualDisplayOptions silent;
    silent.faults.silent = true;
    silent.registerPort = false;
    VirtualDisplay display(silent);
    std::string error;
    ASSERT_TRUE(display.Start(&error)) << error;
    const std::string port = display.PortPath();
    messages.answers = {MsgAnswer::Yes};
    NotingWindow window(MakeSeams(0x0409, true, {std::u16string(port.begin(), port.end())}));
    window.actBtnEnable();  // as after a sweep that found a display
    Click(window, "btn_AllDownload");
    ASSERT_FALSE(window.shown.empty());
    EXPECT_EQ(window.shown, window.measured);
    // It counts as it goes: several different seconds are seen, not only the last.
    const QStringList seen(window.shown.begin(), window.shown.end());
    QStringList distinct = seen;
    distinct.removeDuplicates();
    distinct.removeAll(QString());
    EXPECT_GE(distinct.size(), 3) << seen.join(QStringLiteral(",")).toStdString();
    EXPECT_EQ(SecondsPanel(window), "");  // EndProgress empties it
}

// Notes whether the slot bar is hidden when each box is shown.
class BarWatchingMessages : public ScriptedMessages {
  public:
    QProgressBar* bar = nullptr;
    std::vector<bool> barHidden;
    MsgAnswer Show(QWidget* parent, const QString& caption, const QString& text,
                   MsgIcon icon) override {
        barHidden.push_back(bar == nullptr || bar->isHidden());
        return ScriptedMessages::Show(parent, caption, text, icon);
    }
};

struct SlotJobCase {
    const char* model;
    int slot;
    int plusButton;    // the slot's "+"
    const char* flow;  // for the test's name only
};

// Windows on a virtual display that shares its generated keys with the tool.
class KeyedDisplayTest : public WindowTest {
  protected:
    std::unique_ptr<VirtualDisplay> StartDisplay(const char* model, bool pace) {
        VirtualDisplayOptions options;
        options.modelName = model;
        options.baud = 9600;
        options.pace = pace;
        options.registerPort = false;
        return keyed.Start(options);
    }
    // A window connected to the display, whose "+" buttons put in a plain picture.
    std::unique_ptr<TfrmZoptraMain> ConnectedWindow(const VirtualDisplay& display) {
        const std::string port = display.PortPath();
        MainWindowSeams seams = MakeSeams(0x0409, true, {std::u16string(port.begin(), port.end())});
        seams.messages = &boxes;
        seams.imageConvert = [](int, QImage& bitmap) {
            bitmap.fill(QColor(40, 90, 160));
            return true;
        };
        auto window = std::make_unique<TfrmZoptraMain>(std::move(seams));
        Click(*window, "btnConnect");
        boxes.bar = window->Pictures()->SlotProgressBar();
        return window;
    }
    static void Press(TfrmZoptraMain& window, const QString& button) {
        window.Pictures()->findChild<QPushButton*>(button)->click();
    }
    // Runs the event loop until `done` holds, at most two minutes (against a hang only).
    static bool RunUntil(const std::function<bool()>& done) {
        QElapsedTimer guard;
        guard.start();
        while (!done() && guard.elapsed() < 120000) {
            WaitForEvents(20);
        }
        return done();
    }

    test::KeyedDisplays keyed;
    BarWatchingMessages boxes;
};

class SlotBarTest : public KeyedDisplayTest, public ::testing::WithParamInterface<SlotJobCase> {};

TEST_P(SlotBarTest, TheSlotBarIsGoneWhenDoneIsShown) {
    const SlotJobCase& c = GetParam();
    auto display = StartDisplay(c.model, false);
    ASSERT_NE(display, nullptr);
    auto window = ConnectedWindow(*display);
    ASSERT_EQ(window->ModelRow(), VirtualModelRow(c.model));
    Press(*window, QStringLiteral("Button%1").arg(c.plusButton));
    ASSERT_TRUE(window->Pictures()->IsSlotChanged(c.slot));

    boxes.shown.clear();
    boxes.barHidden.clear();
    boxes.answers = {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Yes};
    Press(*window, QStringLiteral("btn_DownloadPictrue"));
    ASSERT_TRUE(RunUntil([&] { return !window->IsWaitingOnLine(); })) << "the job did not end";
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, "Done! [Succeed 1 / Failed 0]");
    EXPECT_TRUE(boxes.barHidden.back());
    EXPECT_TRUE(boxes.bar->isHidden());
}

INSTANTIATE_TEST_SUITE_P(
    Flows, SlotBarTest,
    ::testing::Values(
        // 120 x 40 RGB565: 9600 bytes, 38 blocks; the last step reaches the maximum 38.
        SlotJobCase{"TQ410--MKB", 74, 24, "BlocksEndingInAPart"},
        // 240 x 80 RGB565: 38400 bytes, exactly 150 blocks; the last step is 150 of 151.
        SlotJobCase{"TQ410-MKC", 74, 24, "WholeBlocks"},
        // A JPEG file written piece by piece: the last step is size div 256 + 1.
        SlotJobCase{"TQ410-MK", 74, 24, "File"}),
    [](const ::testing::TestParamInfo<SlotJobCase>& param) {
        return std::string(param.param.flow);
    });

TEST_F(KeyedDisplayTest, ClosingTheWindowDuringATransferLeavesTheDisplayAtTheOperatorsSpeed) {
    // A paced line: picture 1 (261120 bytes) takes about 23 s at 115200 baud, so the window
    // closes in the middle of it.
    auto display = StartDisplay("TQ410--MKB", true);
    ASSERT_NE(display, nullptr);
    auto window = ConnectedWindow(*display);
    window->show();
    Press(*window, QStringLiteral("Button2"));
    boxes.shown.clear();
    boxes.answers = {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Yes};
    Press(*window, QStringLiteral("btn_DownloadPictrue"));
    QProgressBar* bar = window->Pictures()->SlotProgressBar();
    ASSERT_TRUE(RunUntil([&] { return bar->value() >= 2; })) << "the transfer did not begin";
    ASSERT_TRUE(window->IsWaitingOnLine());
    EXPECT_EQ(display->LineBaud(), 115200u);
    const std::size_t boxesBefore = boxes.shown.size();

    // The close is held back while the transfer is broken off; the window says so, and it
    // closes by itself once the display is back at the operator's speed.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text(), "Stopping ...");
    ASSERT_TRUE(RunUntil([&] { return !window->isVisible(); })) << "the window did not close";
    EXPECT_FALSE(window->TransferEngine()->IsBusy());
    EXPECT_EQ(boxes.shown.size(), boxesBefore);  // no question, no box
    ASSERT_TRUE(display->WaitQuiet(std::chrono::seconds(5)));
    EXPECT_EQ(display->LineBaud(), 9600u);
    EXPECT_EQ(window->ConnectionSettings().baudRate, 9600);
    EXPECT_TRUE(window->Service()->LogText().contains("Download interrupted!"));
}

}  // namespace
}  // namespace zoptra::testing

// Progress comes once per block, thousands of times a second: the status bar is painted at
// most about 30 times a second however often it moves, and its last state is always painted.

#include <QApplication>
#include <QEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <chrono>

#include "core/Clock.h"
#include "tests/ui/main/WindowFixture.h"

namespace zoptra::testing {
namespace {

using std::chrono::milliseconds;

class PaintCounter : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;
};

class ProgressPaintTest : public WindowTest {
  protected:
    void SetUp() override {
        window = MakeWindow();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        statusBar = Find<QStatusBar>(*window, "StatusBar1");
        statusBar->installEventFilter(&counter);
        // A maximum so large that no step changes the bar by a pixel: the bar never asks to be
        // painted itself, only the window's progress operations paint.
        window->BeginProgress(u"936_gbk_40x40.bin Downloading......", 100'000'000,
                              ProgressKind::Items);
        counter.paints = 0;
    }

    ManualClock clock;
    ScopedClock useClock{clock};
    std::unique_ptr<TfrmZoptraMain> window;
    QStatusBar* statusBar = nullptr;
    PaintCounter counter;
};

TEST_F(ProgressPaintTest, ThousandsOfStepsInOneIntervalPaintOnce) {
    clock.Advance(milliseconds(40));
    for (int block = 1; block <= 5000; ++block) {
        window->ShowItemProgress(u"936_gbk_40x40.bin Downloading......",
                                 QString::number(block).toStdU16String(), 17);
        window->StepProgress(block, 17);
    }
    EXPECT_EQ(counter.paints, 1) << "the first step paints, the rest wait for the interval";
    EXPECT_EQ(Find<QProgressBar>(*window, "cxProgressBar1")->value(), 5000)
        << "the values are set at once, only the painting waits";
}

TEST_F(ProgressPaintTest, StepsFurtherApartThanTheIntervalPaintEachTime) {
    for (int block = 1; block <= 10; ++block) {
        clock.Advance(milliseconds(34));
        window->StepProgress(block, 17);
    }
    EXPECT_EQ(counter.paints, 10);
}

TEST_F(ProgressPaintTest, TheLastStepHeldBackIsPaintedOnceTheLoopRuns) {
    clock.Advance(milliseconds(40));
    window->StepProgress(1, 17);
    window->StepProgress(2, 17);  // held back: within the interval
    ASSERT_EQ(counter.paints, 1);
    // The held-back paint comes by a timer of the event loop (the manual clock does not move
    // the loop's timers, so the real wait is at most the interval).
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints >= 2; }, 1000));
}

TEST_F(ProgressPaintTest, TheStartAndTheEndArePaintedAtOnce) {
    window->EndProgress();
    EXPECT_EQ(counter.paints, 1);
    window->BeginProgress(u"next", 10, ProgressKind::Items);
    EXPECT_EQ(counter.paints, 2);
}

}  // namespace
}  // namespace zoptra::testing

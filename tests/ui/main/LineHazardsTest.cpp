// What can go wrong while the window waits on the line: a second command that gets in while the
// first waits, a close that arrives just as All Download starts, and the window destroyed while
// an exchange runs. Each case below once went wrong; the window must stay one command at a time.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/Clock.h"
#include "tests/ui/main/WindowFixture.h"
#include "tools/vdisplay/VirtualDisplay.h"

namespace zoptra::testing {
namespace {

// Runs the window's event loop until `done` (a guard of 60 s against a hang only).
bool LoopUntil(const std::function<bool()>& done) {
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < 60000) {
        WaitForEvents(20);
    }
    return done();
}

// Waits on the calling (line) thread until `done` comes true on the window's thread, at most 5 s.
void AwaitOnLine(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The window's commands; the first colour command runs `duringFirst` on the line thread while
// it waits for the display.
class HookedCommands : public RecordingCommands {
  public:
    std::function<void()> duringFirst;
    bool SetTextColor(int a, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                      std::u16string& e) override {
        if (duringFirst) {
            auto hook = std::move(duringFirst);
            duringFirst = nullptr;
            hook();
        }
        return RecordingCommands::SetTextColor(a, r, g, b, e);
    }
};

class LineHazardsTest : public WindowTest {
  protected:
    std::unique_ptr<TfrmZoptraMain> HookedWindow() {
        MainWindowSeams seams = MakeSeams(0x0409, false, {u"/dev/null-port"});
        seams.commands = &hooked;
        auto window = std::make_unique<TfrmZoptraMain>(std::move(seams));
        window->SetWindowEnabled(true);  // as after Connect
        return window;
    }
    HookedCommands hooked;
};

// A second button reached while the first one's command waits (a shortcut, a posted click, a
// timer: anything that does not go through a grey widget) sends nothing: the first button's
// commands go out whole and in their order.
TEST_F(LineHazardsTest, ASecondCommandWhileTheFirstWaitsIsRefused) {
    auto window = HookedWindow();
    auto* restart = window->findChild<QPushButton*>("btn_RestartDisplay");
    std::atomic<bool> secondHandled{false};
    hooked.duringFirst = [&] {
        QMetaObject::invokeMethod(
            restart,
            [&] {
                emit restart->clicked();  // what a shortcut wired to the button does
                secondHandled = true;
            },
            Qt::QueuedConnection);
        AwaitOnLine([&] { return secondHandled.load(); });
    };
    window->findChild<QPushButton*>("btn_HeaderSet")->click();
    ASSERT_TRUE(LoopUntil([&] { return secondHandled && !window->IsWaitingOnLine(); }));

    ASSERT_EQ(hooked.sent.size(), 3u);
    EXPECT_EQ(hooked.sent[0].substr(0, 13), "SetTextColor ");
    EXPECT_EQ(hooked.sent[1].substr(0, 13), "SetBackColor ");
    EXPECT_EQ(hooked.sent[2].substr(0, 13), "SetTitleMode ");
    EXPECT_EQ(Texts(), std::vector<QString>{"Done!"});
}

// The window destroyed while a command waits on the line: the command in progress ends, the
// rest of its group is not sent, and nothing touches the window afterwards (AddressSanitizer
// sees any such touch).
TEST_F(LineHazardsTest, TheWindowDestroyedDuringAnExchangeEndsIt) {
    auto window = HookedWindow();
    // The destructor cannot end while this exchange holds the line thread, so the window is
    // still there to ask; the exchange ends only once its stop was asked, as a slow display's
    // would (returning earlier would race the next command against the stop).
    const TfrmZoptraMain* destroyed = window.get();
    hooked.duringFirst = [&] {
        QMetaObject::invokeMethod(
            qApp, [&] { window.reset(); }, Qt::QueuedConnection);
        AwaitOnLine([&] { return destroyed->IsStoppingLine(); });
    };
    window->findChild<QPushButton*>("btn_HeaderSet")->click();
    ASSERT_TRUE(LoopUntil([&] { return window == nullptr; }));
    QCoreApplication::processEvents();  // whatever was still posted for the window

    ASSERT_EQ(hooked.sent.size(), 1u);
    EXPECT_EQ(hooked.sent[0].substr(0, 13), "SetTextColor ");
    EXPECT_TRUE(messages.shown.empty());
}

// A close that arrives just as All Download starts is not lost: at most the first section goes
// out (the line waits for the window at each pause, so the close is seen before the first wait
// ends; a lost close sends all five), no report is shown, and the window closes.
TEST_F(LineHazardsTest, ACloseAsAllDownloadStartsIsNotLost) {
    LockstepClock clock;  // the silent display's waits run out at once
    ScopedClock useClock(clock);
    VirtualDisplayOptions options;
    options.baud = 9600;
    options.faults.silent = true;
    options.registerPort = false;
    VirtualDisplay display(options);
    std::string error;
    ASSERT_TRUE(display.Start(&error)) << error;
    const std::string port = display.PortPath();

    class CountingWindow : public TfrmZoptraMain {
      public:
        using TfrmZoptraMain::TfrmZoptraMain;
        void ShowItemProgress(const std::u16string& step, const std::u16string& text,
                              int itemPos) override {
            TfrmZoptraMain::ShowItemProgress(step, text, itemPos);
            ++sections;
        }
        int sections = 0;
    };
    CountingWindow window(MakeSeams(0x0409, true, {std::u16string(port.begin(), port.end())}));
    window.SetWindowEnabled(true);
    window.ConnectionSettings().baudRate = 9600;
    window.show();
    messages.answers = {MsgAnswer::Yes};
    messages.onQuestion = [&] {
        QMetaObject::invokeMethod(
            &window, [&] { window.close(); }, Qt::QueuedConnection);
    };
    window.findChild<QPushButton*>("btn_AllDownload")->click();
    ASSERT_TRUE(LoopUntil([&] { return !window.isVisible() && !window.IsWaitingOnLine(); }));

    EXPECT_LE(window.sections, 1);
    EXPECT_EQ(Texts(), std::vector<QString>{"Do you want to download all settings?"});
}

}  // namespace
}  // namespace zoptra::testing

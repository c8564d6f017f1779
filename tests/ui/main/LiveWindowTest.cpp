// The window while it waits on the line: its event loop goes on (events are handled, the
// window is disabled as during a transfer), and a close is held back until the display is
// back at the operator's speed.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/Clock.h"
#include "tests/ui/main/WindowFixture.h"
#include "tools/vdisplay/VirtualDisplay.h"
#include "ui/tabs/TabCommands.h"
#include "ui/testtab/TestTab.h"

namespace zoptra::testing {
namespace {

const QEvent::Type kProbe = static_cast<QEvent::Type>(QEvent::User + 71);

// Notes when a probe event posted to it is handled, and how the window looked then.
class ProbedWindow : public TfrmZoptraMain {
  public:
    using TfrmZoptraMain::TfrmZoptraMain;
    bool event(QEvent* e) override {
        if (e->type() == kProbe) {
            allDownloadEnabledAtProbe = findChild<QWidget*>("btn_AllDownload")->isEnabled();
            probeHandled = true;
            return true;
        }
        return TfrmZoptraMain::event(e);
    }
    void BeginProgress(const std::u16string& text, int maximum, ProgressKind kind) override {
        TfrmZoptraMain::BeginProgress(text, maximum, kind);
        QCoreApplication::postEvent(this, new QEvent(kProbe));
    }
    void ShowItemProgress(const std::u16string& step, const std::u16string& text,
                          int itemPos) override {
        TfrmZoptraMain::ShowItemProgress(step, text, itemPos);
        ++sections;
        if (sections == closeAtSection) {
            closeAccepted = close();
            stoppingShown = findChild<QLabel*>("StatusPanel1")->text();
        }
    }
    void EndProgress() override {
        TfrmZoptraMain::EndProgress();
        if (sections > 0) {
            probeHandledBeforeEnd = probeHandled;
        }
    }
    std::atomic<bool> probeHandled{false};
    bool probeHandledBeforeEnd = false;
    bool allDownloadEnabledAtProbe = true;
    int sections = 0;
    int closeAtSection = -1;
    bool closeAccepted = true;
    QString stoppingShown;
};

bool RunUntil(const std::function<bool()>& done) {
    QElapsedTimer guard;  // against a hang only
    guard.start();
    while (!done() && guard.elapsed() < 60000) {
        WaitForEvents(20);
    }
    return done();
}

class LiveWindowTest : public WindowTest {
  protected:
    std::unique_ptr<ProbedWindow> WindowOn(const VirtualDisplay& display) {
        const std::string port = display.PortPath();
        auto window = std::make_unique<ProbedWindow>(
            MakeSeams(0x0409, true, {std::u16string(port.begin(), port.end())}));
        window->SetWindowEnabled(true);  // as after Connect
        window->ConnectionSettings().baudRate = 9600;
        return window;
    }
    static std::unique_ptr<VirtualDisplay> Display(bool silent) {
        VirtualDisplayOptions options;
        options.baud = 9600;
        options.faults.silent = silent;
        options.registerPort = false;
        auto display = std::make_unique<VirtualDisplay>(options);
        std::string error;
        EXPECT_TRUE(display->Start(&error)) << error;
        return display;
    }
};

TEST_F(LiveWindowTest, AnEventPostedDuringAllDownloadIsHandledBeforeItEnds) {
    auto display = Display(false);
    auto window = WindowOn(*display);
    messages.answers = {MsgAnswer::Yes};
    window->findChild<QPushButton*>("btn_AllDownload")->click();
    Settle(*window);
    ASSERT_EQ(messages.shown.size(), 2u);  // the question and the report
    EXPECT_TRUE(window->probeHandledBeforeEnd);
    EXPECT_FALSE(window->allDownloadEnabledAtProbe);  // disabled while it ran
    EXPECT_TRUE(window->findChild<QWidget*>("btn_AllDownload")->isEnabled());  // and after
    EXPECT_EQ(messages.shown[1].icon, MsgIcon::Information);
}

TEST_F(LiveWindowTest, ClosingDuringAllDownloadStopsBetweenTwoCommands) {
    LockstepClock clock;  // the silent display's waits run out at once
    ScopedClock useClock(clock);
    auto display = Display(true);
    auto window = WindowOn(*display);
    window->show();
    window->closeAtSection = 3;  // "Main Settings ..."
    messages.answers = {MsgAnswer::Yes};
    window->findChild<QPushButton*>("btn_AllDownload")->click();
    ASSERT_TRUE(RunUntil([&] { return !window->isVisible(); })) << "the window did not close";

    EXPECT_FALSE(window->closeAccepted);  // held back while a command waits on the line
    EXPECT_EQ(window->stoppingShown, "Stopping ...");
    // The command of the section shown went out; no later section began, and no report box.
    EXPECT_EQ(window->sections, 3);
    EXPECT_EQ(Texts(), std::vector<QString>{"Do you want to download all settings?"});
}

// While a command waits on the line: posts a probe to the window and waits (up to 5 s) for it
// to be handled. True when it was.
bool AnsweredWhileWaiting(ProbedWindow& window) {
    window.probeHandled = false;
    QCoreApplication::postEvent(&window, new QEvent(kProbe));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!window.probeHandled && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return window.probeHandled;
}

// The window's commands, the first of each button probing the window.
class ProbingCommands : public RecordingCommands {
  public:
    ProbedWindow* window = nullptr;
    bool answeredWhileWaiting = false;
    void Probe() {
        if (window != nullptr && !answeredWhileWaiting) {
            answeredWhileWaiting = AnsweredWhileWaiting(*window);
        }
    }
    int FindDevice(std::u16string& e) override {
        Probe();
        return RecordingCommands::FindDevice(e);
    }
    void GetConfiguration(std::u16string& e, std::u16string& j) override {
        Probe();
        RecordingCommands::GetConfiguration(e, j);
    }
    bool SetTextColor(int a, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                      std::u16string& e) override {
        Probe();
        return RecordingCommands::SetTextColor(a, r, g, b, e);
    }
    bool SetWelcomeLine1(const std::string& t, std::u16string& e) override {
        Probe();
        return RecordingCommands::SetWelcomeLine1(t, e);
    }
    bool SelectInterChar(std::uint8_t n, std::u16string& e) override {
        Probe();
        return RecordingCommands::SelectInterChar(n, e);
    }
    bool SetBrightness(std::uint8_t l, std::u16string& e) override {
        Probe();
        return RecordingCommands::SetBrightness(l, e);
    }
    bool Restart(std::u16string& e) override {
        Probe();
        return RecordingCommands::Restart(e);
    }
};

// The tabs' commands: every one succeeds; the display test tab's text and clear commands probe
// the window.
class ProbingTabCommands : public TabCommands {
  public:
    ProbedWindow* window = nullptr;
    std::vector<std::string> sent;
    bool answeredWhileWaiting = false;

    CommandResult ShowPicture(int) override { return Ok("ShowPicture"); }
    CommandResult SetPlaySelection(int) override { return Ok("SetPlaySelection"); }
    CommandResult SetStandbySeconds(int) override { return Ok("SetStandbySeconds"); }
    CommandResult SetIntervalSeconds(int) override { return Ok("SetIntervalSeconds"); }
    CommandResult SendText(const std::string&) override { return Probed("SendText"); }
    CommandResult SendTextAt(int, int, const std::string&) override { return Probed("SendTextAt"); }
    CommandResult ClearDisplay() override { return Probed("ClearDisplay"); }
    CommandResult SendRaw(const std::string&) override { return Ok("SendRaw"); }
    CommandResult ShowQrCode(int, const std::string&) override { return Ok("ShowQrCode"); }
    CommandResult ShowQrCodeAt(int, int, const std::string&) override { return Ok("ShowQrCodeAt"); }
    std::optional<int> ShowQrPictureFlow(const QString&, int) override { return 0; }
    CommandResult FormatStorage() override { return Ok("FormatStorage"); }

  private:
    CommandResult Ok(const char* name) {
        sent.emplace_back(name);
        return {true, QStringLiteral("OK")};
    }
    CommandResult Probed(const char* name) {
        if (window != nullptr && !answeredWhileWaiting) {
            answeredWhileWaiting = AnsweredWhileWaiting(*window);
        }
        return Ok(name);
    }
};

struct LiveButtonCase {
    const char* button;
    const char* firstCommand;
};

class LiveButtonTest : public WindowTest, public ::testing::WithParamInterface<LiveButtonCase> {};

TEST_P(LiveButtonTest, TheWindowAnswersWhileTheButtonWaitsOnTheLine) {
    ManualClock clock;
    ScopedClock useClock(clock);
    ProbingCommands probing;
    probing.model = 0;
    MainWindowSeams seams = MakeSeams(0x0409, false, {u"/dev/null-port"});
    seams.commands = &probing;
    ProbedWindow window(std::move(seams));
    window.SetWindowEnabled(true);
    probing.window = &window;

    window.findChild<QPushButton*>(GetParam().button)->click();
    Settle(window);
    ASSERT_FALSE(probing.sent.empty());
    EXPECT_EQ(probing.sent.front().substr(0, probing.sent.front().find(' ')),
              GetParam().firstCommand);
    EXPECT_TRUE(probing.answeredWhileWaiting);
    EXPECT_FALSE(window.allDownloadEnabledAtProbe);
    EXPECT_TRUE(window.findChild<QWidget*>("btn_AllDownload")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, LiveButtonTest,
    ::testing::Values(LiveButtonCase{"btnConnect", "FindDevice"},
                      LiveButtonCase{"btn_GetSetting", "GetConfiguration"},
                      LiveButtonCase{"btn_HeaderSet", "SetTextColor"},
                      LiveButtonCase{"btn_DownloadSetting", "SetWelcomeLine1"},
                      LiveButtonCase{"btn_DownloadCodePage", "SelectInterChar"},
                      LiveButtonCase{"btn_brightness_set", "SetBrightness"},
                      LiveButtonCase{"btn_RestartDisplay", "Restart"}),
    [](const ::testing::TestParamInfo<LiveButtonCase>& p) { return std::string(p.param.button); });

class LiveTabButtonTest : public WindowTest,
                          public ::testing::WithParamInterface<LiveButtonCase> {};

TEST_P(LiveTabButtonTest, TheWindowAnswersWhileATabButtonWaitsOnTheLine) {
    ProbingTabCommands probing;
    MainWindowSeams seams = MakeSeams(0x0409, false, {u"/dev/null-port"});
    seams.tabCommands = &probing;
    ProbedWindow window(std::move(seams));
    window.SetWindowEnabled(true);
    probing.window = &window;

    window.Testing()->findChild<QPushButton*>(GetParam().button)->click();
    Settle(window);
    EXPECT_EQ(probing.sent, std::vector<std::string>{GetParam().firstCommand});
    EXPECT_TRUE(probing.answeredWhileWaiting);
    EXPECT_FALSE(window.allDownloadEnabledAtProbe);
    EXPECT_TRUE(window.findChild<QWidget*>("btn_AllDownload")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(TestTab, LiveTabButtonTest,
                         ::testing::Values(LiveButtonCase{"btn_TextSend", "SendText"},
                                           LiveButtonCase{"btn_ClearDisplay", "ClearDisplay"}),
                         [](const ::testing::TestParamInfo<LiveButtonCase>& p) {
                             return std::string(p.param.button);
                         });

}  // namespace
}  // namespace zoptra::testing

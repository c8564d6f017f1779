// The window against a display whose line it finds at another speed: what the window sends
// arrives whole at the working speed, because every command's bytes leave before the line is
// given back (or switched). The display paces its line, reads late and judges each byte by the
// speed that held while it crossed the line. A run the loaded machine made late is tried again
// (tests/tools/vdisplay/WithinRuns.h).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include "tests/tools/vdisplay/WithinRuns.h"
#include "tests/ui/main/WindowFixture.h"
#include "tools/vdisplay/VirtualDisplay.h"

namespace zoptra::testing {
namespace {

using testing_support::ExpectWithinRuns;

class FoundSpeedWindowTest : public WindowTest {
  protected:
    // A fresh display (its line found at foundBaud) and window; false when it did not start.
    bool Start(unsigned foundBaud) {
        messages.shown.clear();
        messages.answers.clear();
        window.reset();
        VirtualDisplayOptions options;
        options.modelName = "TQ410-MKD";
        options.baud = 9600;
        options.foundBaud = foundBaud;
        options.pace = true;
        options.faults.readLateMs = 5;
        options.registerPort = false;
        display = std::make_unique<VirtualDisplay>(options);
        if (!display->Start() || !display->WaitQuiet()) {  // its reader waits for the line
            return false;
        }
        const std::string port = display->PortPath();
        window = MakeWindow(0x0409, true, {std::u16string(port.begin(), port.end())});
        return true;
    }

    // Until `count` messages have been shown (the window's handlers may return before their
    // job ends); bounded against a hang.
    bool MessagesShown(std::size_t count) {
        QElapsedTimer guard;
        guard.start();
        while (messages.shown.size() < count && guard.elapsed() < 60000) {
            WaitForEvents(20);
        }
        return messages.shown.size() >= count;
    }

    // Connect, found at 38400 or at the working speed; empty when it went as it should.
    std::string Connect(unsigned foundBaud) {
        if (!Start(foundBaud)) {
            return "the display did not start";
        }
        window->findChild<QPushButton*>(QStringLiteral("btnConnect"))->click();
        if (!MessagesShown(1) || messages.shown[0].text != "Connected to TQ410-MKD!") {
            return "not connected";
        }
        Settle(*window);  // the firmware version is read after the box
        return display->WaitQuiet() ? "" : "the display did not become quiet";
    }

    // All Download after Connect: the messages the display took in, or -1 with `failure` set.
    long long AllDownload(std::string& failure) {
        const std::uint64_t before = display->Counters().commands;
        messages.answers = {MsgAnswer::Yes};
        window->findChild<QPushButton*>(QStringLiteral("btn_AllDownload"))->click();
        if (!MessagesShown(3)) {
            failure = "no report";
            return -1;
        }
        const QString report = messages.shown[2].text;
        if (report.count("Success") != 14 || messages.shown[2].icon != MsgIcon::Information) {
            failure = "report: " + report.toStdString();
            return -1;
        }
        if (!display->WaitQuiet()) {
            failure = "the display did not become quiet";
            return -1;
        }
        return static_cast<long long>(display->Counters().commands - before);
    }

    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<TfrmZoptraMain> window;
};

TEST_F(FoundSpeedWindowTest, ConnectsAndItsScreenClearArrives) {
    ExpectWithinRuns([this]() -> std::string {
        const std::string failure = Connect(38400);
        if (!failure.empty()) {
            return failure;
        }
        return display->Screen().clears == 1 ? "" : "the screen clear after Connect was lost";
    });
}

// The display takes in as many messages as one whose line was found at the working speed.
TEST_F(FoundSpeedWindowTest, AllDownloadDeliversAllFourteenCommands) {
    long long expected = -1;
    ExpectWithinRuns([this, &expected]() -> std::string {
        std::string failure = Connect(9600);
        if (failure.empty()) {
            expected = AllDownload(failure);
        }
        return failure;
    });
    ASSERT_GE(expected, 14);
    ExpectWithinRuns([this, expected]() -> std::string {
        std::string problem = Connect(38400);
        if (!problem.empty()) {
            return problem;
        }
        const long long taken = AllDownload(problem);
        if (taken < 0) {
            return problem;
        }
        return taken == expected ? ""
                                 : "the display took in " + std::to_string(taken) + " of " +
                                       std::to_string(expected) + " messages";
    });
}

TEST_F(FoundSpeedWindowTest, DisplayTextArrives) {
    ExpectWithinRuns([this]() -> std::string {
        const std::string failure = Connect(38400);
        if (!failure.empty()) {
            return failure;
        }
        window->findChild<QLineEdit*>(QStringLiteral("edt_Text"))->setText(QStringLiteral("ABC"));
        window->findChild<QPushButton*>(QStringLiteral("btn_TextSend"))->click();
        QElapsedTimer guard;  // the window's handler may return before the text is sent
        guard.start();
        while (display->Screen().text != "ABC" && guard.elapsed() < 5000) {
            WaitForEvents(20);
        }
        return display->WaitQuiet() && display->Screen().text == "ABC" ? "" : "the text was lost";
    });
}

}  // namespace
}  // namespace zoptra::testing

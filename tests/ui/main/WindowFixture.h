#pragma once
// A main window built with answering fakes: every message box is recorded and answered from a
// script, every file and colour dialog answered from a script, and (when asked) every display
// command of the window's own handlers recorded and answered.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Clock.h"
#include "core/DisplayInfo.h"
#include "core/Utf.h"
#include "tests/ui/EventWait.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/RadioGroup.h"
#include "ui/main/TfrmZoptraMain.h"

namespace zoptra::testing {

struct ShownMessage {
    QString caption;
    QString text;
    MsgIcon icon;
    bool columns = false;  // shown in a fixed-pitch font (ShowColumns)
};

class ScriptedMessages : public MessageBoxes {
  public:
    MsgAnswer Show(QWidget*, const QString& caption, const QString& text, MsgIcon icon) override {
        shown.push_back({caption, text, icon});
        if (icon != MsgIcon::Question) {
            return MsgAnswer::Ok;
        }
        if (onQuestion) {
            onQuestion();
        }
        if (answers.empty()) {
            return MsgAnswer::No;
        }
        const MsgAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowColumns(QWidget*, const QString& caption, const QString& text, MsgIcon icon) override {
        shown.push_back({caption, text, icon, true});
    }
    std::vector<ShownMessage> shown;
    std::deque<MsgAnswer> answers;     // for questions; No when empty
    std::function<void()> onQuestion;  // runs as a question is shown
};

class ScriptedDialogs : public Dialogs {
  public:
    QString OpenFileName(QWidget*, const QString& folder, const QString& filter) override {
        openFolders.push_back(folder);
        filters.push_back(filter);
        return Next(openNames);
    }
    QString SaveFileName(QWidget*, const QString& folder, const QString& proposedName,
                         const QString& filter) override {
        saveFolders.push_back(folder);
        proposed.push_back(proposedName);
        filters.push_back(filter);
        return Next(saveNames);
    }
    std::optional<QColor> Colour(QWidget*, const QColor& initial) override {
        colourStarts.push_back(initial);
        if (colours.empty()) {
            return std::nullopt;
        }
        const std::optional<QColor> c = colours.front();
        colours.pop_front();
        return c;
    }
    static QString Next(std::deque<QString>& names) {
        if (names.empty()) {
            return {};
        }
        QString n = names.front();
        names.pop_front();
        return n;
    }
    std::deque<QString> openNames, saveNames;
    std::deque<std::optional<QColor>> colours;
    std::vector<QString> openFolders, saveFolders, proposed, filters;
    std::vector<QColor> colourStarts;
};

// Records each command as a line such as "SetTextColor 2 255 0 0"; the command whose number
// (counted from 0 over the whole test) is failAt fails with "failed <name>".
class RecordingCommands : public WindowCommands {
  public:
    int FindDevice(std::u16string& e) override { return Done("FindDevice", e) ? model : -1; }
    std::uint32_t GetFirmwareVersion() override {
        std::u16string e;
        Done("GetFirmwareVersion", e);
        return version;
    }
    bool ClearDisplay(std::u16string& e) override { return Done("ClearDisplay", e); }
    void GetConfiguration(std::u16string& e, std::u16string& j) override {
        j = Done("GetConfiguration", e) ? json : u"";
    }
    bool WaitDevice(std::u16string& e, bool keepOpen) override {
        return Done("WaitDevice " + std::to_string(keepOpen), e);
    }
    bool SetCommandMode(int row, std::u16string& e) override {
        return Done("SetCommandMode " + std::to_string(row), e);
    }
    bool SetBaudRate(int row, std::u16string& e) override {
        return Done("SetBaudRate " + std::to_string(row), e);
    }
    bool SetTextColor(int a, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                      std::u16string& e) override {
        return Done("SetTextColor " + Nums({a, r, g, b}), e);
    }
    bool SetBackColor(int a, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                      std::u16string& e) override {
        return Done("SetBackColor " + Nums({a, r, g, b}), e);
    }
    bool SetTitleMode(std::uint8_t m, std::u16string& e) override {
        return Done("SetTitleMode " + Nums({m}), e);
    }
    bool SetMainTextLines(std::uint8_t m, std::u16string& e) override {
        return Done("SetMainTextLines " + Nums({m}), e);
    }
    bool SetMainText(const std::string& t, std::u16string& e) override {
        return Done("SetMainText [" + t + "]", e);
    }
    bool SetWelcomeLine1(const std::string& t, std::u16string& e) override {
        return Done("SetWelcomeLine1 [" + t + "]", e);
    }
    bool SetWelcomeLine2(const std::string& t, std::u16string& e) override {
        return Done("SetWelcomeLine2 [" + t + "]", e);
    }
    bool SetWelcomeScroll(std::uint8_t f, std::u16string& e) override {
        return Done("SetWelcomeScroll " + Nums({f}), e);
    }
    bool SetPlaySelection(std::uint16_t m, std::u16string& e) override {
        return Done("SetPlaySelection " + Nums({m}), e);
    }
    bool SetStandbySeconds(std::uint8_t s, std::u16string& e) override {
        return Done("SetStandbySeconds " + Nums({s}), e);
    }
    bool SetIntervalSeconds(std::uint8_t s, std::u16string& e) override {
        return Done("SetIntervalSeconds " + Nums({s}), e);
    }
    bool SetBrightness(std::uint8_t l, std::u16string& e) override {
        return Done("SetBrightness " + Nums({l}), e);
    }
    bool SelectInterChar(std::uint8_t n, std::u16string& e) override {
        return Done("SelectInterChar " + Nums({n}), e);
    }
    bool SelectCodePage(std::uint8_t n, std::u16string& e) override {
        return Done("SelectCodePage " + Nums({n}), e);
    }
    bool FactoryReset(std::u16string& e) override { return Done("FactoryReset", e); }
    bool Restart(std::u16string& e) override { return Done("Restart", e); }

    std::vector<std::string> sent;
    int failAt = -1;
    int model = -1;
    std::uint32_t version = 14;
    std::u16string json;

  private:
    static std::string Nums(std::initializer_list<int> values) {
        std::string s;
        for (int v : values) {
            s += (s.empty() ? "" : " ") + std::to_string(v);
        }
        return s;
    }
    bool Done(const std::string& line, std::u16string& errText) {
        const bool fails = static_cast<int>(sent.size()) == failAt;
        sent.push_back(line);
        const std::string name = line.substr(0, line.find(' '));
        errText = fails ? u"failed " + std::u16string(name.begin(), name.end()) : u"OK";
        return !fails;
    }
};

// A button's handler submits its commands to the window's line and returns: runs the window's
// event loop until the line is idle again and what it posted has been handled (a guard of 60 s
// against a hang only).
inline void Settle(QWidget& widget) {
    auto* window = dynamic_cast<TfrmZoptraMain*>(widget.window());
    QElapsedTimer guard;
    guard.start();
    do {
        WaitForEvents(10);
    } while (window != nullptr && window->IsWaitingOnLine() && guard.elapsed() < 60000);
    QCoreApplication::processEvents();
}

// A manual clock whose sleeps on the line thread first wait until the window's thread has
// handled everything posted to it before (at most 5 s): the line goes on in step with what the
// window has seen, as an operator's close comes after the progress that prompted it. The
// hand-over is an event and two counters, so that nothing of the test crosses inside Qt.
class LockstepClock : public ManualClock {
  public:
    LockstepClock() { qApp->installEventFilter(&counter_); }
    ~LockstepClock() override { qApp->removeEventFilter(&counter_); }
    LockstepClock(const LockstepClock&) = delete;
    LockstepClock& operator=(const LockstepClock&) = delete;

    void SleepFor(duration d) override {
        if (QThread::currentThread() != qApp->thread()) {
            const std::uint64_t ticket = ++counter_.posted;
            QCoreApplication::postEvent(qApp, new QEvent(kStep));
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (counter_.handled < ticket && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        ManualClock::SleepFor(d);
    }

  private:
    static constexpr QEvent::Type kStep = static_cast<QEvent::Type>(QEvent::User + 73);
    struct Counter : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() != kStep) {
                return QObject::eventFilter(watched, event);
            }
            ++handled;
            return true;
        }
        std::atomic<std::uint64_t> posted{0};
        std::atomic<std::uint64_t> handled{0};
    };
    Counter counter_;
};

// Builds windows; recorded commands unless real ones are asked for.
class WindowTest : public ::testing::Test {
  protected:
    std::unique_ptr<TfrmZoptraMain> MakeWindow(std::uint16_t languageId = 0x0409,
                                               bool realCommands = false,
                                               std::vector<std::u16string> ports = {
                                                   u"/dev/null-port"}) {
        return std::make_unique<TfrmZoptraMain>(MakeSeams(languageId, realCommands, ports));
    }

    // Ports known by their paths alone.
    static std::vector<PortIdentity> PortsAt(const std::vector<std::u16string>& paths) {
        std::vector<PortIdentity> ports;
        for (const std::u16string& path : paths) {
            PortIdentity port;
            port.path = Utf16ToUtf8(path);
            ports.push_back(port);
        }
        return ports;
    }

    // The seams MakeWindow builds its window with (for windows of a test's own class).
    MainWindowSeams MakeSeams(std::uint16_t languageId, bool realCommands,
                              std::vector<std::u16string> ports) {
        MainWindowSeams seams;
        seams.messages = &messages;
        seams.dialogs = &dialogs;
        seams.commands = realCommands ? nullptr : &commands;
        seams.languageId = [languageId] { return languageId; };
        seams.portList = [ports](std::vector<PortIdentity>& list, std::u16string&) {
            list = PortsAt(ports);
            return true;
        };
        seams.info = &info;
        seams.preferencesFile = preferences.filePath(QStringLiteral("zoptra.conf"));
        if (!programFolder.isEmpty()) {
            seams.programFolder = [folder = programFolder] { return folder; };
        }
        return seams;
    }

    template <class T>
    T* Find(TfrmZoptraMain& window, const char* name) {
        T* child = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // While no display is connected or a job runs, the controls on the tabs that start or
    // change something are disabled, one of each kind checked here; what the tabs only show
    // (the log, the thumbnails, the labels) keeps its normal colours.
    void ExpectTabControlsEnabled(TfrmZoptraMain& window, bool enabled) {
        for (const char* name : {"btn_commandSet", "cbb_down_CommandMode", "edt_line1",
                                 "mmo_line1_hex", "pnlColorTextHeader", "Button22", "CheckBox76",
                                 "btn_TextSend", "edt_Row", "cbbCharset", "btn_Format"}) {
            EXPECT_EQ(Find<QWidget>(window, name)->isEnabled(), enabled) << name;
        }
        for (const char* name : {"PageControl1", "redt_log", "cxImage76", "cxProgressBar2",
                                 "lbl_selected_nums", "StatusPanel1"}) {
            EXPECT_TRUE(Find<QWidget>(window, name)->isEnabled()) << name;
        }
    }

    // Clicks a button as the operator does; a disabled button takes no click.
    void Click(TfrmZoptraMain& window, const char* name) {
        auto* button = Find<QAbstractButton>(window, name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isEnabled()) << name << " is disabled";
        button->click();
        Settle(window);
    }

    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (const ShownMessage& m : messages.shown) {
            texts.push_back(m.text);
        }
        return texts;
    }

    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    // The window's preferences, the test's own; the program's folder when set.
    QTemporaryDir preferences;
    QString programFolder;
    RecordingCommands commands;
    TDisplayInfo info;
};

}  // namespace zoptra::testing

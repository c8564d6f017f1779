// The test tab's commands reach a display whose line the window found at another speed: each
// command's bytes leave at the working speed before the line is given back. The display paces
// its line, reads late and judges each byte by the speed that held while it crossed the line.

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <functional>
#include <string>

#include "tests/tools/vdisplay/WithinRuns.h"
#include "tests/ui/tabs/TabFakes.h"
#include "tools/vdisplay/VirtualDisplay.h"
#include "ui/tabs/TabCommands.h"
#include "ui/testtab/TestTab.h"

namespace zoptra {
namespace {

struct TabCase {
    const char* name;
    std::function<void(TestTab&)> prepare;
    const char* button;
    std::function<bool(const DisplayScreen&)> arrived;
};

void SetText(TestTab& tab, const char* text) {
    tab.findChild<QLineEdit*>(QStringLiteral("edt_Text"))->setText(QString::fromLatin1(text));
}

// One run on a fresh display and tab; empty when the command arrived whole.
std::string RunOnce(const TabCase& c) {
    VirtualDisplayOptions options;
    options.modelName = "TQ410-MKD";
    options.baud = 9600;
    options.foundBaud = 38400;  // a pty nobody set up
    options.pace = true;
    options.faults.readLateMs = 5;
    options.registerPort = false;
    VirtualDisplay display(options);
    if (!display.Start() || !display.WaitQuiet()) {  // its reader waits for the line
        return "the display did not start";
    }
    const std::string port = display.PortPath();
    Line link({std::u16string(port.begin(), port.end()), 9600, kLangEnglishUs});
    const std::unique_ptr<TabCommands> commands = MakeProtocolCommands(link);
    testing::FakeContext context;
    context.modelRow = VirtualModelRow(options.modelName);
    TestTab tab(context, *commands);
    c.prepare(tab);
    tab.findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
    if (!display.WaitQuiet()) {
        return "the display did not become quiet";
    }
    if (!context.messages.empty()) {
        return "the tab showed a failure";
    }
    if (display.Counters().bytesIn == 0) {
        return "nothing arrived at 9600";
    }
    return c.arrived(display.Screen()) ? "" : "the display does not show the command";
}

class TestTabAtFoundSpeed : public ::testing::TestWithParam<TabCase> {};

// A run the loaded machine made late is tried again (tests/tools/vdisplay/WithinRuns.h).
TEST_P(TestTabAtFoundSpeed, TheCommandArrivesWhole) {
    testing_support::ExpectWithinRuns([] { return RunOnce(GetParam()); });
}

INSTANTIATE_TEST_SUITE_P(
    Tab, TestTabAtFoundSpeed,
    ::testing::Values(
        TabCase{"DisplayText", [](TestTab& w) { SetText(w, "ABC"); }, "btn_TextSend",
                [](const DisplayScreen& s) { return s.text == "ABC"; }},
        TabCase{"DisplayTextAt",
                [](TestTab& w) {
                    SetText(w, "ABC");
                    w.findChild<QCheckBox*>(QStringLiteral("chk_PositionAt"))->setChecked(true);
                    w.findChild<QSpinBox*>(QStringLiteral("edt_Row"))->setValue(2);
                    w.findChild<QSpinBox*>(QStringLiteral("edt_Column"))->setValue(5);
                },
                "btn_TextSend",
                [](const DisplayScreen& s) {
                    return s.text == "ABC" && s.cursorRow == 2 && s.cursorColumn == 5;
                }},
        TabCase{"Clear", [](TestTab&) {}, "btn_ClearDisplay",
                [](const DisplayScreen& s) { return s.clears == 1; }},
        TabCase{"CharacterRange", [](TestTab&) {}, "btn_405F",
                [](const DisplayScreen& s) { return s.text.rfind("@ABC", 0) == 0; }},
        TabCase{"DrawnQr", [](TestTab& w) { SetText(w, "PAY-42"); }, "btn_ShowQrCode",
                [](const DisplayScreen& s) { return s.qrShown && s.qrText == "PAY-42"; }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zoptra

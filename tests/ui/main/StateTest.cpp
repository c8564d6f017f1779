// The window at start, its three connection states, and the progress display.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "core/Clock.h"
#include "tests/ui/main/WindowFixture.h"
#include "ui/pictures/PictureTab.h"
#include "ui/servicetab/ServiceTab.h"

namespace zoptra::testing {
namespace {

// Names of the buttons that follow the connection: the first test expects each one disabled at
// start, the third expects each one enabled after a connect. btn_Exit is left out on purpose,
// because it must stay usable in both states.
std::vector<const char*> RowButtons() {
    return {"btn_Default",     "btn_loadsettings", "btn_savesettings",  "btn_GetSetting",
            "btn_AllDownload", "btn_ResetDisplay", "btn_RestartDisplay"};
}

TEST_F(WindowTest, AtStartOnlyTheConnectionGroupAndExitAreUsable) {
    auto window = MakeWindow(0x0409, false, {u"/dev/ttyS1", u"/dev/ttyUSB0"});
    EXPECT_EQ(window->size(), QSize(856, 671));
    // Equal minimum and maximum sizes mean that the operator cannot resize the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->font().family(), "Arial");
    EXPECT_EQ(window->font().pixelSize(), 14);
    ExpectTabControlsEnabled(*window, false);
    EXPECT_TRUE(Find<QWidget>(*window, "grp_Settings")->isEnabled());
    EXPECT_TRUE(Find<QWidget>(*window, "btnConnect")->isEnabled());
    EXPECT_FALSE(Find<QWidget>(*window, "cbb_BaudRate")->isEnabled());
    EXPECT_FALSE(Find<QWidget>(*window, "cbbDisplayMode")->isEnabled());
    EXPECT_TRUE(Find<QWidget>(*window, "btn_Exit")->isEnabled());
    for (const char* name : RowButtons()) {
        EXPECT_FALSE(Find<QWidget>(*window, name)->isEnabled()) << name;
    }
    auto* tabs = Find<QTabWidget>(*window, "PageControl1");
    EXPECT_EQ(tabs->currentWidget(), Find<QWidget>(*window, "tsBasicSet"));
    // indexOf returns -1 for a page that is not in the tab widget, and isTabVisible(-1) is false
    // as well, so Find's own check for a null child is what catches a misspelt page name here.
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(Find<QWidget>(*window, "tsDownloadFile"))));
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(Find<QWidget>(*window, "tsFirmwareUpdates"))));
    // The test never calls show, so it asks isHidden, which reports the widget's own hiding;
    // isVisible would also depend on its parents being shown.
    EXPECT_TRUE(Find<QCheckBox>(*window, "chk_Scroll1")->isHidden());
    EXPECT_EQ(window->ConnectionSettings().port, u"/dev/ttyS1");
    EXPECT_EQ(window->ConnectionSettings().baudRate, 9600);
    EXPECT_EQ(Find<QComboBox>(*window, "cbbDisplayMode")->count(), 7);
    EXPECT_EQ(Find<QComboBox>(*window, "cbb_down_CommandMode")->count(), 15);
    EXPECT_EQ(Find<RadioGroup>(*window, "rg_Down_CodePage")->Count(), 27);
    // Rows count from 0, so item 26 is the 27th entry, matching the 27 choices of
    // rg_Down_CodePage.
    EXPECT_EQ(Find<QComboBox>(*window, "cbb_CodePage")->itemText(26), "WCP1258");
    EXPECT_TRUE(messages.shown.empty());

    auto* ports = Find<QComboBox>(*window, "cbb_SerialPort");
    ports->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it by hand to reach the handler as an operator's choice would.
    emit ports->activated(1);
    EXPECT_EQ(window->ConnectionSettings().port, u"/dev/ttyUSB0");
}

TEST_F(WindowTest, AnUnreadablePortListIsReportedAndTheWindowStillOpens) {
    // The seams are filled by hand because the port list from MakeSeams always succeeds, and this
    // case needs one that returns false and sets errText.
    MainWindowSeams seams;
    seams.messages = &messages;
    seams.dialogs = &dialogs;
    seams.commands = &commands;
    seams.info = &info;
    seams.languageId = [] { return std::uint16_t{0x0409}; };
    seams.portList = [](std::vector<PortIdentity>&, std::u16string& errText) {
        errText = u"Error opening registry key for serial port list";
        return false;
    };
    TfrmZoptraMain window(std::move(seams));
    // Comparing the whole list also proves that the failure is reported once and that no other box
    // appears during construction.
    EXPECT_EQ(Texts(), std::vector<QString>{"Error opening registry key for serial port list"});
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(window.ConnectionSettings().port, u"");
}

TEST_F(WindowTest, ConnectedEnablesEverythingAndBusyDisablesOnlyWhatStartsOrChangesSomething) {
    // The fake's FindDevice returns this model when it succeeds; the default of -1 would mean that
    // no display was found.
    commands.model = 2;
    auto window = MakeWindow();
    Click(*window, "btnConnect");
    EXPECT_EQ(commands.sent, (std::vector<std::string>{"FindDevice", "ClearDisplay"}));
    ExpectTabControlsEnabled(*window, true);
    for (const char* name : RowButtons()) {
        EXPECT_TRUE(Find<QWidget>(*window, name)->isEnabled()) << name;
    }
    // Called directly, this puts the window into its busy state without a job running, so the
    // state can be checked at leisure.
    window->actBtnDisable();
    EXPECT_FALSE(Find<QWidget>(*window, "btnConnect")->isEnabled());
    EXPECT_FALSE(Find<QWidget>(*window, "cbb_SerialPort")->isEnabled());
    ExpectTabControlsEnabled(*window, false);
    EXPECT_TRUE(Find<QWidget>(*window, "btn_Exit")->isEnabled());
    // The thumbnails keep their colours, but a click shows no picture while busy.
    messages.shown.clear();
    auto* thumbnail = Find<QWidget>(*window, "cxImage76");
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5),
                        thumbnail->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // cxImage76 stays enabled while busy, so Qt does deliver this release; it is the window's own
    // handling that has to ignore it.
    QApplication::sendEvent(thumbnail, &release);
    EXPECT_TRUE(messages.shown.empty()) << "nothing was sent to the display";
    window->actBtnEnable();
    EXPECT_TRUE(Find<QWidget>(*window, "btnConnect")->isEnabled());
    EXPECT_FALSE(Find<QWidget>(*window, "cbb_BaudRate")->isEnabled());
    EXPECT_FALSE(Find<QWidget>(*window, "cbbDisplayMode")->isEnabled());
    ExpectTabControlsEnabled(*window, true);
    // Controls the program disabled on its own stay disabled: "Download" of one item waits
    // for a chosen file.
    EXPECT_FALSE(Find<QWidget>(*window, "btn_CharacterSetDownSingle")->isEnabled());
    // The same event now has to lead to a message, which shows that the silence above came from
    // the busy state and not from an event that never arrives. Settle is needed because a handler
    // only submits its work to the line and returns.
    QApplication::sendEvent(thumbnail, &release);
    Settle(*window);
    EXPECT_FALSE(messages.shown.empty()) << "the click reaches the (absent) display again";
}

TEST_F(WindowTest, TheSweepTriesTheSpeedsInOrder) {
    // Done compares failAt with the number of commands sent so far. The first FindDevice is
    // command 0 and returns -1, the second is command 1 and returns 4, and ClearDisplay follows as
    // command 2. The connection therefore ends on the second speed, 19200.
    commands.failAt = 0;  // first attempt fails; the fake's model answers after that
    commands.model = 4;
    ManualClock clock;
    // Locals are destroyed in reverse order, so the window goes first, while the manual clock
    // still exists. Keep both clock objects declared before it.
    ScopedClock useClock(clock);
    auto window = MakeWindow();
    Click(*window, "btnConnect");
    EXPECT_EQ(window->ConnectionSettings().baudRate, 19200);
    EXPECT_EQ(commands.sent,
              (std::vector<std::string>{"FindDevice", "FindDevice", "ClearDisplay"}));
    EXPECT_EQ(clock.Now().time_since_epoch(), std::chrono::milliseconds(100));
}

TEST_F(WindowTest, TheServiceCodeRevealsBothHiddenTabs) {
    auto window = MakeWindow();
    window->RevealServiceTabs();
    auto* tabs = Find<QTabWidget>(*window, "PageControl1");
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(Find<QWidget>(*window, "tsDownloadFile"))));
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(Find<QWidget>(*window, "tsFirmwareUpdates"))));
    // Connecting to model 6 hides the firmware tab again but leaves the download tab revealed, so
    // the model found can take back part of what the service code showed.
    commands.model = 6;
    Click(*window, "btnConnect");
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(Find<QWidget>(*window, "tsDownloadFile"))));
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(Find<QWidget>(*window, "tsFirmwareUpdates"))));
}

TEST_F(WindowTest, TheProgressDisplayCountsSecondsAndEnds) {
    auto window = MakeWindow();
    auto* bar = Find<QProgressBar>(*window, "cxProgressBar1");
    auto* step = Find<QLabel>(*window, "StatusPanel1");
    auto* seconds = Find<QLabel>(*window, "StatusPanel3");
    EXPECT_TRUE(bar->isHidden());
    window->BeginProgress(u"All Settings Downloading......", 100, ProgressKind::Settings);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(step->text(), "All Settings Downloading......");
    // The timer's handler is called by hand, one call for each second, so the test needs no real
    // waiting.
    window->tmr1Timer();
    EXPECT_EQ(seconds->text(), "1s");
    window->tmr1Timer();
    EXPECT_EQ(seconds->text(), "2s");
    window->StepProgress(60, 70);
    // The main bar takes the first argument, 60, and not the second, 70.
    EXPECT_EQ(bar->value(), 60);
    window->ShowItemProgress(u"Header Settings ...", u"12/34", 0);
    EXPECT_EQ(step->text(), "Header Settings ...");
    EXPECT_EQ(Find<QLabel>(*window, "StatusPanel2")->text(), "12/34");
    window->EndProgress();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(step->text(), "");
    EXPECT_EQ(seconds->text(), "");
    window->BeginProgress(u"", 10, ProgressKind::Settings);
    // The two ticks counted in the first run must not carry over into a new one.
    EXPECT_EQ(window->Fwait(), 0);
}

}  // namespace
}  // namespace zoptra::testing

namespace zoptra::testing {
namespace {

TEST_F(WindowTest, TheLogViewTakesLinesAndIsEmptiedByAProgressOfItems) {
    auto window = MakeWindow();
    window->ShowLogOnRichEdit(u"CP437_40x40 not supported", true);
    window->ShowLogOnRichEdit(u"second line", false);
    EXPECT_EQ(window->Service()->LogText(), "CP437_40x40 not supported\nsecond line");
    // The Settings kind comes first because it must leave the log alone; after the Items kind the
    // log would be empty anyway and the difference could not be seen.
    window->BeginProgress(u"", 100, ProgressKind::Settings);
    EXPECT_FALSE(window->Service()->LogText().isEmpty());
    window->BeginProgress(u"", 100, ProgressKind::Items);
    EXPECT_TRUE(window->Service()->LogText().isEmpty());
}

TEST_F(WindowTest, APictureItemDrivesTheSlotBarAndOtherItemsOnlyTheMainBar) {
    auto window = MakeWindow();
    QProgressBar* slotBar = window->Pictures()->SlotProgressBar();
    window->BeginProgress(u"", 100, ProgressKind::Pictures);
    window->ShowItemProgress(u"step", u"data", 80);
    EXPECT_FALSE(slotBar->isHidden());
    window->StepProgress(40, 80);
    EXPECT_EQ(slotBar->value(), 40);
    // The pair (40, 80) moved the slot bar to 40; the pair (70, 70) moves only the main bar, to
    // 70, and the slot bar keeps its 40.
    window->StepProgress(70, 70);
    EXPECT_EQ(slotBar->value(), 40);
    EXPECT_EQ(Find<QProgressBar>(*window, "cxProgressBar1")->value(), 70);
    window->EndProgress();
    EXPECT_TRUE(slotBar->isHidden());
}

TEST_F(WindowTest, TheShowSelectionTravelsBetweenRecordAndPictureTab) {
    auto window = MakeWindow();
    std::u16string errText;
    // 513 is 512 + 1, so bits 9 and 0 are set. The checked tags 85 and 76 also lie 9 apart, which
    // fits tag = 76 + bit; tags 73 to 75 lie below that range and must stay unchecked.
    ASSERT_TRUE(window->ApplySettingsJson(u"{\"pic_reg\":513,\"into_lun_bo\":120,\"lun_time\":10}",
                                          errText));
    for (int tag = 73; tag <= 86; ++tag) {
        EXPECT_EQ(window->Pictures()->IsSlotChecked(tag), tag == 76 || tag == 85) << tag;
    }
    // Gathering goes the other way, from the controls into the record. The window was given a
    // pointer to the fixture's info, so the test reads the result there and expects the three
    // loaded values unchanged.
    window->GatherSettings();
    EXPECT_EQ(info.pic_reg, 513);
    EXPECT_EQ(info.into_lun_bo, 120);
    EXPECT_EQ(info.lun_time, 10);
}

}  // namespace
}  // namespace zoptra::testing

namespace zoptra::testing {
namespace {

TEST_F(WindowTest, PortErrorsFollowTheSystemLanguage) {
    ManualClock clock;
    ScopedClock useClock(clock);
    // Real commands are used with an empty port list, so connecting has no port to open and must
    // fail; the language id 0x0804 is Simplified Chinese, hence the expected text.
    auto window = MakeWindow(0x0804, true, {});
    Click(*window, "btnConnect");
    // ASSERT rather than EXPECT, because reading shown[0] from an empty list would be undefined
    // behaviour.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(
        messages.shown[0].text,
        QString::fromUtf16(u" 打开串口出错，此串口不存在或被占用!\n\n查看原因：zoptra-cli doctor"));
}

TEST_F(WindowTest, TheServiceCodeTypedIntoTheTestTextShowsTheHiddenTabs) {
    auto window = MakeWindow();
    auto* tabs = Find<QTabWidget>(*window, "PageControl1");
    // setText emits textChanged but not textEdited, so a handler bound to textEdited alone would
    // miss this. No button is clicked and no display is connected, so the text by itself reveals
    // the tabs.
    Find<QLineEdit>(*window, "edt_Text")->setText("2705392");
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(Find<QWidget>(*window, "tsDownloadFile"))));
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(Find<QWidget>(*window, "tsFirmwareUpdates"))));
}

TEST_F(WindowTest, UpdateAsksFirstAndNoSendsNothing) {
    commands.model = 5;
    auto window = MakeWindow();
    Click(*window, "btnConnect");
    // Drops whatever the connect may have reported, so that the list compared below holds only
    // what the update button causes.
    messages.shown.clear();
    // Only boxes with the Question icon take an answer from this queue; others return Ok and leave
    // it untouched.
    messages.answers = {MsgAnswer::No};
    Click(*window, "btn_update");
    EXPECT_EQ(Texts(), std::vector<QString>{"Do you want to upgrade the firmware?"});
    // After a No the window must not be left in its busy state.
    ExpectTabControlsEnabled(*window, true);
}

}  // namespace
}  // namespace zoptra::testing

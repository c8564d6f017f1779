// The connection sweep, Get Setting and All Download against the in-process virtual display.

#include <stdlib.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <filesystem>
#include <optional>

#include "comm/testing/FakeSerialLine.h"
#include "core/Clock.h"
#include "core/SystemLanguage.h"
#include "protocol/LcdConnect.h"
#include "tests/ui/main/WindowFixture.h"
#include "tools/vdisplay/VirtualDisplay.h"
#include "ui/main/ColorPanel.h"
#include "ui/pictures/PictureTab.h"

namespace zoptra::testing {
namespace {

VirtualDisplayOptions Options(const char* model, unsigned version, unsigned baud) {
    VirtualDisplayOptions options;
    options.modelName = model;
    options.firmwareVersion = version;
    options.baud = baud;
    return options;
}

VirtualDisplayOptions Silent() {
    VirtualDisplayOptions options;
    options.faults.silent = true;
    return options;
}

std::unique_ptr<VirtualDisplay> StartDisplay(VirtualDisplayOptions options) {
    options.registerPort = false;
    auto display = std::make_unique<VirtualDisplay>(std::move(options));
    std::string error;
    EXPECT_TRUE(display->Start(&error)) << error;
    return display;
}

std::u16string PortOf(const VirtualDisplay& display) {
    const std::string path = display.PortPath();
    return std::u16string(path.begin(), path.end());
}

bool TabShown(TfrmZoptraMain& window, const char* page) {
    auto* tabs = window.findChild<QTabWidget*>("PageControl1");
    return tabs->isTabVisible(tabs->indexOf(window.findChild<QWidget*>(page)));
}

struct SweepCase {
    const char* model;
    unsigned version;
    int row;
    bool warns;
    bool guestSlot;
    bool qrOverPicture;
};

class SweepTest : public WindowTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweepTest, FindsTheDisplayAt38400AndShowsItsControls) {
    const SweepCase& c = GetParam();
    auto display = StartDisplay(Options(c.model, c.version, 38400));
    auto window = MakeWindow(0x0409, true, {PortOf(*display)});
    ExpectTabControlsEnabled(*window, false);
    Click(*window, "btnConnect");

    EXPECT_EQ(Find<QComboBox>(*window, "cbb_BaudRate")->currentText(), "38400");
    EXPECT_EQ(window->ConnectionSettings().baudRate, 38400);
    EXPECT_EQ(window->ModelRow(), c.row);
    EXPECT_EQ(Find<QComboBox>(*window, "cbbDisplayMode")->currentText(), c.model);
    ExpectTabControlsEnabled(*window, true);
    EXPECT_TRUE(Find<QWidget>(*window, "btn_AllDownload")->isEnabled());
    EXPECT_FALSE(Find<QWidget>(*window, "cbb_BaudRate")->isEnabled());

    std::vector<QString> expected{QString("Connected to %1!").arg(c.model)};
    if (c.warns) {
        expected.push_back(
            "The current firmware version is lower than the latest version.\n\n"
            "Please update the firmware version.");
    }
    EXPECT_EQ(Texts(), expected);
    EXPECT_EQ(messages.shown.back().icon, c.warns ? MsgIcon::Warning : MsgIcon::Information);
    EXPECT_EQ(TabShown(*window, "tsFirmwareUpdates"), c.warns);
    if (c.row == 3 || c.row == 5 || c.row == 6) {
        EXPECT_EQ(Find<QLabel>(*window, "lbl_show_deviceModel")->text(), c.model);
        EXPECT_EQ(Find<QLabel>(*window, "lbl_show_currentVersion")->text(),
                  QString("V%1").arg(c.version));
    } else {
        EXPECT_EQ(Find<QLabel>(*window, "lbl_show_currentVersion")->text(), "");
    }
    EXPECT_EQ(Find<QLabel>(*window, "lbl_show_latestVersion")->text(), "V14");
    EXPECT_EQ(!Find<QWidget>(*window, "cxImage86")->isHidden(), c.guestSlot);
    EXPECT_EQ(!Find<QWidget>(*window, "btn_ShowQrCodeAt")->isHidden(), c.qrOverPicture);
}

INSTANTIATE_TEST_SUITE_P(Models, SweepTest,
                         ::testing::Values(SweepCase{"TQ410--MKA", 11, 0, false, false, false},
                                           SweepCase{"TQ410--MKB", 14, 1, false, false, true},
                                           SweepCase{"TQ410-MK", 13, 5, true, true, true},
                                           SweepCase{"TQ630-MK", 14, 6, false, true, true},
                                           SweepCase{"TQ410-MKD", 0, 3, true, true, true}),
                         [](const auto& p) { return "Row" + std::to_string(p.param.row); });

TEST_F(WindowTest, ASweepWithoutAPortFailsAtEverySpeed) {
    ManualClock clock;
    ScopedClock useClock(clock);
    auto window = MakeWindow(0x0409, true, {});
    EXPECT_EQ(window->ConnectionSettings().port, u"");
    Click(*window, "btnConnect");
    ASSERT_EQ(messages.shown.size(), 1u);
    // The error, then the command that explains it.
    EXPECT_EQ(messages.shown[0].text,
              " Error opening serial port!\n\nTo see why: zoptra-cli doctor");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(Find<QComboBox>(*window, "cbb_BaudRate")->currentText(), "115200");
    EXPECT_EQ(window->ConnectionSettings().baudRate, 115200);
    ExpectTabControlsEnabled(*window, false);
}

TEST_F(WindowTest, ARefusedOpenAddsItsAdviceOnASecondLine) {
    ManualClock clock;
    ScopedClock useClock(clock);
    ScopedFakePorts ports;
    ports.Add("/dev/ttyFAKE7").FailOpens(PortOpenFailure::PermissionDenied);
    auto window = MakeWindow(0x0409, true, {u"/dev/ttyFAKE7"});
    ASSERT_EQ(window->ConnectionSettings().port, u"/dev/ttyFAKE7");
    Click(*window, "btnConnect");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              " Error opening serial port!\n"
              "Permission denied: add your user to the dialout group "
              "(sudo usermod -aG dialout $USER), then log out and in again.\n\n"
              "To see why: zoptra-cli doctor -p /dev/ttyFAKE7");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Error);
    ExpectTabControlsEnabled(*window, false);
}

// The command the box gives is run exactly as it stands there: it must be one the program takes
// (status 3: the port does not exist outside this test), not a usage error (status 2).
TEST_F(WindowTest, TheAdviceOfAFailedConnectRunsAsShown) {
    ManualClock clock;
    ScopedClock useClock(clock);
    ScopedFakePorts ports;
    ports.Add("/dev/ttyFAKE7").FailOpens(PortOpenFailure::PermissionDenied);
    for (const std::uint16_t language : {std::uint16_t{0x0409}, kLangChinesePrc}) {
        messages.shown.clear();
        auto window = MakeWindow(language, true, {u"/dev/ttyFAKE7"});
        Click(*window, "btnConnect");
        ASSERT_EQ(messages.shown.size(), 1u);
        const QString lastLine = messages.shown[0].text.split(u'\n').last();
        const qsizetype at = lastLine.indexOf(QStringLiteral("zoptra-cli "));
        ASSERT_GE(at, 0) << lastLine.toStdString();
        QStringList words = QProcess::splitCommand(lastLine.mid(at));
        EXPECT_EQ(words, (QStringList{"zoptra-cli", "doctor", "-p", "/dev/ttyFAKE7"}));
        words.removeFirst();
        QProcess cli;
        cli.start(QStringLiteral(ZOPTRA_CLI_PATH), words);
        ASSERT_TRUE(cli.waitForFinished(60000));
        const QString errors = QString::fromUtf8(cli.readAllStandardError());
        EXPECT_EQ(cli.exitCode(), 3) << errors.toStdString();
        EXPECT_TRUE(QString::fromUtf8(cli.readAllStandardOutput()).startsWith("/dev/ttyFAKE7"))
            << "doctor looked at another port";
    }
}

TEST_F(WindowTest, AFailedSweepAfterAGoodOneKeepsTheWindowEnabled) {
    commands.model = 6;
    auto window = MakeWindow();
    Click(*window, "btnConnect");
    commands.model = -1;
    Click(*window, "btnConnect");
    ExpectTabControlsEnabled(*window, true);
    EXPECT_EQ(window->ModelRow(), 6);
    EXPECT_FALSE(TabShown(*window, "tsFirmwareUpdates"));
    EXPECT_TRUE(Find<QWidget>(*window, "cxImage86")->isHidden());
}

TEST_F(WindowTest, GetSettingFillsEveryControlFromTheDisplay) {
    TDisplayInfo held;
    held.Baud_Rate = 1;
    held.temp2 = 2;
    held.Char_No = 13;
    held.Expand_Char_No = 21;
    held.Comm_No = 7;
    held.wel_mess1 = "\x80\x81 line one";
    held.wel_mess2 = "second";
    held.font_Foreground_color_565 = 0xF800;
    held.font_Background_color_565 = 0x07E0;
    held.back_light = 6;
    held.pic_reg = 0x0205;
    held.line_mode = 2;
    held.bm_back_rgb_565 = 0x001F;
    held.bm_font_rgb_565 = 0xFFFF;
    held.tp_back_rgb_565 = 0x0000;
    held.tp_font_rgb_565 = 0xF81F;
    held.tp_mode = 9;
    held.main_str = std::string(20, 'a') + std::string(20, 'b') + std::string(20, 'c') + "dd";
    held.into_lun_bo = 30;
    held.lun_time = 5;
    VirtualDisplayOptions options = Options("TQ410-MK", 14, 19200);
    options.settings = held;
    auto display = StartDisplay(options);
    auto window = MakeWindow(0x0409, true, {PortOf(*display)});
    window->actBtnEnable();  // as after a sweep that found a display
    window->ConnectionSettings().baudRate = 19200;
    Click(*window, "btn_GetSetting");
    ASSERT_EQ(Texts(), std::vector<QString>{"Get Settings from Display Success!"});

    EXPECT_EQ(Find<QComboBox>(*window, "cbb_down_BaudRate")->currentIndex(), 1);
    EXPECT_TRUE(Find<QAbstractButton>(*window, "chk_Scroll1")->isChecked());
    EXPECT_FALSE(Find<QAbstractButton>(*window, "chk_Scroll2")->isChecked());
    EXPECT_EQ(Find<RadioGroup>(*window, "rg_Down_InterChar")->ItemIndex(), 13);
    EXPECT_EQ(Find<RadioGroup>(*window, "rg_Down_CodePage")->ItemIndex(), 1);
    EXPECT_EQ(Find<QComboBox>(*window, "cbb_down_CommandMode")->currentIndex(), 7);
    EXPECT_EQ(Find<QLineEdit>(*window, "edt_line1")->text(), QString::fromUtf16(u"ΑΒ line one"));
    EXPECT_EQ(Find<QLineEdit>(*window, "edt_line2")->text(), "second");
    EXPECT_EQ(Find<ColorPanel>(*window, "pnlColorTextText")->Colour(), 0x0000F8);
    EXPECT_EQ(Find<ColorPanel>(*window, "pnlColorBgText")->Colour(), 0x00FC00);
    EXPECT_EQ(Find<ColorPanel>(*window, "pnlColorBgFooter")->Colour(), 0xF80000);
    EXPECT_EQ(Find<ColorPanel>(*window, "pnlColorTextFooter")->Colour(), 0xF8FCF8);
    EXPECT_EQ(Find<ColorPanel>(*window, "pnlColorBgHeader")->Colour(), 0);
    EXPECT_EQ(Find<ColorPanel>(*window, "pnlColorTextHeader")->Colour(), 0xF800F8);
    EXPECT_EQ(Find<RadioGroup>(*window, "rg_brightness")->ItemIndex(), 0);
    EXPECT_TRUE(Find<QAbstractButton>(*window, "rbtnTextLine4")->isChecked());
    EXPECT_TRUE(Find<QAbstractButton>(*window, "rbtnHeaderPicture")->isChecked());
    EXPECT_EQ(Find<QLineEdit>(*window, "edtMianText3")->text(), QString(20, 'c'));
    EXPECT_EQ(Find<QLineEdit>(*window, "edtMianText4")->text(), "dd");
    EXPECT_EQ(window->Pictures()->PicReg(), 0x0205);
    EXPECT_EQ(window->Pictures()->StandbySeconds(), 30);
    EXPECT_EQ(window->Pictures()->PlayIntervalSeconds(), 5);
}

TEST_F(WindowTest, GetSettingFromNoDisplayIsAnError) {
    // The real clock: the read-back waits on the line itself (about 1.4 s).
    auto display = StartDisplay(Silent());
    auto window = MakeWindow(0x0409, true, {PortOf(*display)});
    window->actBtnEnable();  // as after a sweep that found a display
    const TDisplayInfo before = info;
    Click(*window, "btn_GetSetting");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Get Settings Error!");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(info, before);
}

// The report's lines: label filled up to 30 characters, then the result.
QStringList ReportLines(const QString& report) {
    EXPECT_TRUE(report.startsWith("Download: \r\n\r\n"));
    EXPECT_TRUE(report.endsWith("\r\n"));
    return report.mid(14).split("\r\n", Qt::SkipEmptyParts);
}

QStringList Expected(const std::vector<bool>& succeeded) {
    const char* labels[] = {"Brightness adjustment :",
                            "Header TextColor :",
                            "Header BackgroudColor :",
                            "Header Mode :",
                            "Text TextColor :",
                            "Text BackgroudColor :",
                            "Main Mode :",
                            "Footer TextColor :",
                            "Footer BackgroudColor :",
                            "Line1 Setting :",
                            "Line2 Setting :",
                            "Line2 Scroll Setting :",
                            "InterChar Setting :",
                            "CodePage Setting :"};
    QStringList lines;
    for (std::size_t i = 0; i < 14; ++i) {
        lines << QString(labels[i]).leftJustified(30) + (succeeded[i] ? "Success " : "Failed ");
    }
    return lines;
}

TEST_F(WindowTest, AllDownloadWithoutADisplayReportsFourteenFailures) {
    ManualClock clock;
    ScopedClock useClock(clock);
    auto window = MakeWindow(0x0409, true, {u"/dev/zoptra-no-such-port"});
    window->actBtnEnable();  // as after a sweep that found a display
    messages.answers = {MsgAnswer::Yes};
    Click(*window, "btn_AllDownload");
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, "Do you want to download all settings?");
    EXPECT_EQ(ReportLines(messages.shown[1].text), Expected(std::vector<bool>(14, false)));
    EXPECT_EQ(messages.shown[1].icon, MsgIcon::Warning);
    EXPECT_TRUE(messages.shown[1].columns) << "the padded labels line up in a fixed-pitch font";
}

TEST_F(WindowTest, AllDownloadToASilentDisplayFailsEveryCommand) {
    ManualClock clock;
    ScopedClock useClock(clock);
    auto display = StartDisplay(Silent());
    auto window = MakeWindow(0x0409, true, {PortOf(*display)});
    window->actBtnEnable();  // as after a sweep that found a display
    messages.answers = {MsgAnswer::Yes};
    Click(*window, "btn_AllDownload");
    ASSERT_EQ(messages.shown.size(), 2u);
    // A command without an answer of its own fails when the display misses the wait after it.
    EXPECT_EQ(ReportLines(messages.shown[1].text), Expected(std::vector<bool>(14, false)));
    EXPECT_EQ(messages.shown[1].icon, MsgIcon::Warning);
}

TEST_F(WindowTest, AllDownloadAnsweredNoSendsNothing) {
    commands.model = 0;
    auto window = MakeWindow();
    window->actBtnEnable();  // as after a sweep that found a display
    messages.answers = {MsgAnswer::No};
    Click(*window, "btn_AllDownload");
    EXPECT_EQ(Texts(), std::vector<QString>{"Do you want to download all settings?"});
}

// Connect asks first at the speed that answered last time on the port, and remembers the
// speed it finds.
TEST_F(WindowTest, TheSweepTriesTheRememberedSpeedFirst) {
    std::string folder = (std::filesystem::temp_directory_path() / "zoptra-window-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const char* saved = std::getenv("XDG_STATE_HOME");
    const std::optional<std::string> keep =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
    RememberConnectSpeed(u"/dev/null-port", 57600);

    commands.model = 4;
    ManualClock clock;
    ScopedClock useClock(clock);
    auto window = MakeWindow();
    Click(*window, "btnConnect");
    EXPECT_EQ(window->ConnectionSettings().baudRate, 57600);
    EXPECT_EQ(Find<QComboBox>(*window, "cbb_BaudRate")->currentText(), "57600");
    EXPECT_EQ(commands.sent, (std::vector<std::string>{"FindDevice", "ClearDisplay"}));
    EXPECT_EQ(clock.Now().time_since_epoch(), std::chrono::milliseconds(0));

    // The first try fails now (the display was set to another speed): the others follow in the
    // list's order, and the one that answers is kept.
    commands.sent.clear();
    commands.failAt = 0;
    Click(*window, "btnConnect");
    EXPECT_EQ(window->ConnectionSettings().baudRate, 9600);
    EXPECT_EQ(ConnectSpeedsFor(u"/dev/null-port").front(), 9600);

    if (keep) {
        ::setenv("XDG_STATE_HOME", keep->c_str(), 1);
    } else {
        ::unsetenv("XDG_STATE_HOME");
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zoptra::testing

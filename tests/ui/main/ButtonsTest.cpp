// Every button of the window, clicked as the operator clicks it, against a virtual display:
// each must reach its own action, so two crossed connections fail here. Each case leaves a
// trace that only its own action leaves (a setting the display keeps, a box of its own, a
// changed box of the form).

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>

#include "comm/Vfd.h"
#include "core/Colour.h"
#include "core/Utf.h"
#include "engine/QueueRules.h"
#include "tests/tools/vdisplay/KeyedDisplays.h"
#include "tests/ui/main/WindowFixture.h"
#include "tools/vdisplay/VirtualDisplay.h"
#include "ui/main/ColorPanel.h"
#include "ui/main/RadioGroup.h"

namespace zoptra::testing {
namespace {

struct ButtonCase;

class ButtonsTest : public WindowTest, public ::testing::WithParamInterface<ButtonCase> {
  protected:
    void SetUp() override {
        VirtualDisplayOptions options;
        options.modelName = "TQ410-MK";
        options.baud = 9600;
        options.registerPort = false;
        display = keyed.Start(options);
        ASSERT_NE(display, nullptr);
        window = MakeWindow(0x0409, true, {Utf8ToUtf16(display->PortPath())});
        window->show();
        Press("btnConnect");
        ASSERT_EQ(window->ModelRow(), 5);
        messages.shown.clear();
        ASSERT_TRUE(dir.isValid());
    }

  public:
    void Press(const char* name) {
        auto* button = Find<QAbstractButton>(*window, name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
        Settle(*window);
    }
    template <class T>
    T* Control(const char* name) {
        return Find<T>(*window, name);
    }
    TDisplayInfo Kept() {
        display->WaitQuiet();
        return display->Settings();
    }

    using WindowTest::dialogs;
    using WindowTest::messages;
    test::KeyedDisplays keyed;
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<TfrmZoptraMain> window;
    QTemporaryDir dir;
};

struct ButtonCase {
    const char* button;
    std::function<void(ButtonsTest&)> prepare;  // a form value only this action carries
    std::function<void(ButtonsTest&)> check;    // the trace only this action leaves
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.button;
}

std::vector<QString> Shown(ButtonsTest& t) {
    std::vector<QString> texts;
    for (const ShownMessage& m : t.messages.shown) {
        texts.push_back(m.text);
    }
    return texts;
}

void Nothing(ButtonsTest&) {}

TEST_P(ButtonsTest, ReachesItsOwnAction) {
    const ButtonCase& c = GetParam();
    c.prepare(*this);
    Press(c.button);
    c.check(*this);
}

const ButtonCase kButtons[] = {
    {"btnConnect", Nothing,
     [](ButtonsTest& t) { EXPECT_EQ(Shown(t), std::vector<QString>{"Connected to TQ410-MK!"}); }},
    {"btn_Default", [](ButtonsTest& t) { t.Control<QLineEdit>("edt_line1")->setText("changed"); },
     [](ButtonsTest& t) {
         EXPECT_EQ(t.Control<QLineEdit>("edt_line1")->text(), "*** TFT DISPLAY *** ");
         EXPECT_TRUE(t.messages.shown.empty());
     }},
    {"btn_savesettings", [](ButtonsTest& t) { t.dialogs.saveNames = {t.dir.filePath("saved")}; },
     [](ButtonsTest& t) {
         EXPECT_TRUE(QFile::exists(t.dir.filePath("saved.ini")));
         EXPECT_EQ(Shown(t), std::vector<QString>{"Save Settings File Success:" +
                                                  t.dir.filePath("saved.ini")});
     }},
    {"btn_loadsettings",
     [](ButtonsTest& t) {
         QFile file(t.dir.filePath("load.ini"));
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write(R"({"tp_mode": 9})");
         file.close();
         t.dialogs.openNames = {file.fileName()};
     },
     [](ButtonsTest& t) {
         EXPECT_EQ(Shown(t), std::vector<QString>{"Load Settings Success!"});
         EXPECT_TRUE(t.Control<QRadioButton>("rbtnHeaderPicture")->isChecked());
     }},
    {"btn_GetSetting", Nothing,
     [](ButtonsTest& t) {
         EXPECT_EQ(Shown(t), std::vector<QString>{"Get Settings from Display Success!"});
     }},
    {"btn_AllDownload", [](ButtonsTest& t) { t.messages.answers = {MsgAnswer::No}; },
     [](ButtonsTest& t) {
         EXPECT_EQ(Shown(t), std::vector<QString>{"Do you want to download all settings?"});
     }},
    {"btn_ResetDisplay", [](ButtonsTest& t) { t.messages.answers = {MsgAnswer::No}; },
     [](ButtonsTest& t) {
         EXPECT_EQ(Shown(t), std::vector<QString>{
                                 QString::fromStdU16String(std::u16string(kFactoryResetQuestion))});
     }},
    {"btn_RestartDisplay", Nothing,
     [](ButtonsTest& t) {
         t.display->WaitQuiet();
         EXPECT_EQ(t.display->Screen().restarts, 1);
         EXPECT_TRUE(t.messages.shown.empty());
     }},
    {"btn_Exit", Nothing, [](ButtonsTest& t) { EXPECT_FALSE(t.window->isVisible()); }},
    {"btn_update", [](ButtonsTest& t) { t.messages.answers = {MsgAnswer::No}; },
     [](ButtonsTest& t) {
         EXPECT_EQ(Shown(t), std::vector<QString>{
                                 QString::fromStdU16String(std::u16string(kUpgradeQuestion))});
     }},
    {"btn_commandSet",
     [](ButtonsTest& t) { t.Control<QComboBox>("cbb_down_CommandMode")->setCurrentIndex(3); },
     [](ButtonsTest& t) { EXPECT_EQ(t.Kept().Comm_No, 3); }},
    {"btn_baudrateSet",
     [](ButtonsTest& t) { t.Control<QComboBox>("cbb_down_BaudRate")->setCurrentIndex(1); },
     [](ButtonsTest& t) {
         EXPECT_EQ(t.Kept().Baud_Rate, 1);
         EXPECT_EQ(t.window->ConnectionSettings().baudRate, 19200);
     }},
    {"btn_HeaderSet",
     [](ButtonsTest& t) { t.Control<QRadioButton>("rbtnHeaderPicture")->setChecked(true); },
     [](ButtonsTest& t) { EXPECT_EQ(t.Kept().tp_mode, 9); }},
    {"btn_TextSet",
     [](ButtonsTest& t) { t.Control<QRadioButton>("rbtnTextLine4")->setChecked(true); },
     [](ButtonsTest& t) { EXPECT_EQ(t.Kept().line_mode, 2); }},
    {"btn_FooterSet",
     [](ButtonsTest& t) { t.Control<ColorPanel>("pnlColorBgFooter")->SetColour(0x0000FF00); },
     [](ButtonsTest& t) { EXPECT_EQ(t.Kept().bm_back_rgb_565, Rgb888To565(0x0000FF00)); }},
    {"btn_brightness_set",
     [](ButtonsTest& t) { t.Control<RadioGroup>("rg_brightness")->SetItemIndex(1); },
     [](ButtonsTest& t) {
         t.display->WaitQuiet();
         EXPECT_EQ(t.display->Screen().brightness, 2);
     }},
    {"btn_DownloadSetting",
     [](ButtonsTest& t) { t.Control<QLineEdit>("edt_line1")->setText("HELLO"); },
     [](ButtonsTest& t) { EXPECT_EQ(t.Kept().wel_mess1.substr(0, 5), "HELLO"); }},
    {"btn_DownloadCodePage",
     [](ButtonsTest& t) { t.Control<RadioGroup>("rg_Down_CodePage")->SetItemIndex(16); },
     [](ButtonsTest& t) { EXPECT_EQ(t.Kept().Expand_Char_No, 25); }},
    {"btn_welText_center", [](ButtonsTest& t) { t.Control<QLineEdit>("edt_line1")->setText("AB"); },
     [](ButtonsTest& t) {
         EXPECT_EQ(t.Control<QLineEdit>("edt_line1")->text(), "         AB         ");
     }},
    {"btn_mainText_center",
     [](ButtonsTest& t) { t.Control<QLineEdit>("edtMianText1")->setText("AB"); },
     [](ButtonsTest& t) {
         EXPECT_EQ(t.Control<QLineEdit>("edtMianText1")->text(), "         AB         ");
     }},
};

INSTANTIATE_TEST_SUITE_P(EveryButton, ButtonsTest, ::testing::ValuesIn(kButtons),
                         [](const ::testing::TestParamInfo<ButtonCase>& param) {
                             return std::string(param.param.button);
                         });

}  // namespace
}  // namespace zoptra::testing

// ApplySettingsJson shows a JSON text in the controls; GatherSettings copies them back.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "tests/ui/main/WindowFixture.h"
#include "ui/main/ColorPanel.h"

namespace zoptra::testing {
namespace {

class ApplyTest : public WindowTest {
  protected:
    void SetUp() override { window = MakeWindow(); }

    bool Apply(const std::u16string& json) { return window->ApplySettingsJson(json, errText); }
    QString Box(const char* name) { return Find<QLineEdit>(*window, name)->text(); }
    int Combo(const char* name) { return Find<QComboBox>(*window, name)->currentIndex(); }
    int Group(const char* name) { return Find<RadioGroup>(*window, name)->ItemIndex(); }
    bool Checked(const char* name) { return Find<QAbstractButton>(*window, name)->isChecked(); }

    std::unique_ptr<TfrmZoptraMain> window;
    std::u16string errText;
};

TEST_F(ApplyTest, TheDefaultsFillEveryControl) {
    EXPECT_EQ(Combo("cbb_down_BaudRate"), 0);
    EXPECT_TRUE(Checked("chk_Scroll1"));
    EXPECT_TRUE(Checked("chk_Scroll2"));
    EXPECT_EQ(Group("rg_Down_InterChar"), 0);
    EXPECT_EQ(Group("rg_Down_CodePage"), 0);
    EXPECT_EQ(Combo("cbb_down_CommandMode"), 14);
    EXPECT_EQ(Box("edt_line1"), "*** TFT DISPLAY *** ");
    EXPECT_EQ(Box("edt_line2"), "**HAVE A NICE DAY AND THANK YOU**");
    EXPECT_EQ(Find<ColorPanel>(*window, "pnlColorTextText")->Colour(), 0xF8FC00);
    EXPECT_EQ(Find<ColorPanel>(*window, "pnlColorBgText")->Colour(), 0);
    EXPECT_EQ(Find<ColorPanel>(*window, "pnlColorTextFooter")->Colour(), 0xF80000);
    EXPECT_EQ(Find<ColorPanel>(*window, "pnlColorBgFooter")->Colour(), 0xF8FCF8);
    EXPECT_EQ(Find<ColorPanel>(*window, "pnlColorTextHeader")->Colour(), 0xF8FCF8);
    EXPECT_EQ(Find<ColorPanel>(*window, "pnlColorBgHeader")->Colour(), 0xF80000);
    EXPECT_EQ(Group("rg_brightness"), 1);
    EXPECT_TRUE(Checked("rbtnTextLine2"));
    EXPECT_TRUE(Checked("rbtnHeaderText"));
    EXPECT_EQ(Box("edtMianText1"), "*** TFT DISPLAY  ***");
    EXPECT_EQ(Box("edtMianText2"), "  HAVE A NICE DAY!  ");
    EXPECT_EQ(Box("edtMianText4"), "  HAVE A NICE DAY!  ");
}

TEST_F(ApplyTest, NumbersSelectTheirRows) {
    struct Case {
        std::u16string json;
        const char* control;
        int row;
    } cases[] = {
        {u"{\"Char_No\":255}", "rg_Down_InterChar", 19},
        {u"{\"Char_No\":200}", "rg_Down_InterChar", -1},
        {u"{\"Comm_No\":255}", "cbb_down_CommandMode", 14},
        {u"{\"Comm_No\":14}", "cbb_down_CommandMode", -1},
        {u"{\"Expand_Char_No\":25}", "rg_Down_CodePage", 16},
        {u"{\"Expand_Char_No\":25}", "cbb_codepage_maintext", 16},
        {u"{\"Baud_Rate\":3}", "cbb_down_BaudRate", 3},
        {u"{\"back_light\":5,\"back_light\":6}", "rg_brightness", 0},
        {u"{\"back_light\":3}", "rg_brightness", 2},
        {u"{\"back_light\":1}", "rg_brightness", 3},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Apply(c.json));
        const QWidget* w = window->findChild<QWidget*>(c.control);
        const int row = qobject_cast<const QComboBox*>(w)
                            ? qobject_cast<const QComboBox*>(w)->currentIndex()
                            : qobject_cast<const RadioGroup*>(w)->ItemIndex();
        EXPECT_EQ(row, c.row) << QString::fromStdU16String(c.json).toStdString();
    }
}

TEST_F(ApplyTest, ScrollFlagsAndTheirGatheredValue) {
    ASSERT_TRUE(Apply(u"{\"temp2\":3}"));
    EXPECT_FALSE(Checked("chk_Scroll1"));
    EXPECT_FALSE(Checked("chk_Scroll2"));
    window->GatherSettings();
    EXPECT_EQ(info.temp2, 7);
    ASSERT_TRUE(Apply(u"{\"temp2\":248}"));
    window->GatherSettings();
    EXPECT_EQ(info.temp2, 244);  // 128..16 kept, 8 cleared, 4 set, both lines scroll
}

TEST_F(ApplyTest, LineModeAndHeaderMode) {
    ASSERT_TRUE(Apply(u"{\"line_mode\":2,\"tp_mode\":9}"));
    EXPECT_TRUE(Checked("rbtnTextLine4"));
    EXPECT_TRUE(Checked("rbtnHeaderPicture"));
    EXPECT_FALSE(Find<QLineEdit>(*window, "edtMianText4")->isHidden());
    ASSERT_TRUE(Apply(u"{\"line_mode\":0,\"tp_mode\":0}"));
    EXPECT_TRUE(Checked("rbtnTextLine2"));
    EXPECT_TRUE(Checked("rbtnHeaderText"));
    EXPECT_TRUE(Find<QLineEdit>(*window, "edtMianText4")->isHidden());
}

TEST_F(ApplyTest, AShortMainTextFillsTheFirstBoxesOnly) {
    ASSERT_TRUE(Apply(u"{\"main_str\":\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\"}"));
    EXPECT_EQ(Box("edtMianText1"), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(Box("edtMianText2"), "UVWXYZ0123");
    EXPECT_EQ(Box("edtMianText3"), "");
    EXPECT_EQ(Box("edtMianText4"), "");
}

TEST_F(ApplyTest, TextsAreReadInTheSelectedCodePage) {
    ASSERT_TRUE(Apply(u"{\"Expand_Char_No\":25,\"wel_mess1\":\"\u00C4\u00E3\"}"));
    EXPECT_EQ(Box("edt_line1"), QString::fromUtf16(u"\u4F60"));
}

TEST_F(ApplyTest, RefusedTextsLeaveTheWindowAsItWas) {
    window->GatherSettings();
    const TDisplayInfo before = info;
    struct Case {
        std::u16string json;
        std::u16string error;
    } cases[] = {
        {u"", u"Get Settings Error!"},
        {u"not json", u"Parsing failed!"},
        {u"{\"Baud_Rate\":", u"Parsing failed!"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Apply(c.json));
        EXPECT_EQ(errText, c.error);
    }
    // Wrong types: refused with a text of their own; the members before the bad one are not
    // taken either.
    for (const std::u16string json : {u"[1,2]", u"{\"Baud_Rate\":3,\"temp2\":\"x\"}"}) {
        EXPECT_FALSE(Apply(json));
        EXPECT_FALSE(errText.empty());
    }
    window->GatherSettings();
    EXPECT_EQ(info, before);
}

TEST_F(ApplyTest, GatherPadsTheTextsAndConvertsThem) {
    Find<QLineEdit>(*window, "edt_line1")->setText("ABC");
    Find<QLineEdit>(*window, "edtMianText3")->setText(QString(25, 'z'));
    window->GatherSettings();
    EXPECT_EQ(info.wel_mess1, "ABC" + std::string(17, ' '));
    EXPECT_EQ(Box("edt_line1"), "ABC" + QString(17, ' '));
    EXPECT_EQ(info.main_str.size(), 85u);
    EXPECT_EQ(info.main_str.substr(40, 25), std::string(25, 'z'));
    Find<RadioGroup>(*window, "rg_Down_InterChar")->SetItemIndex(13);  // Greek, CP737
    Find<QLineEdit>(*window, "edt_line1")->setText(QString::fromUtf16(u"\u03A9"));
    window->GatherSettings();
    EXPECT_EQ(info.Char_No, 13);
    EXPECT_EQ(info.Expand_Char_No, 21);
    EXPECT_EQ(info.wel_mess1, "\x97" + std::string(19, ' '));
}

}  // namespace
}  // namespace zoptra::testing

// The four code-page selectors kept in step, the welcome lines with counters, hex memos and
// Center, the main text lines and the colour panels.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include "tests/ui/main/WindowFixture.h"
#include "ui/main/ColorPanel.h"
#include "ui/testtab/TestTab.h"

namespace zoptra::testing {
namespace {

// Drives the main window through its widgets and reads the outcome from other widgets. The fixture
// makes and enables a window before each test. The code-page tests reduce the four selectors to
// one vector, so a single comparison shows whether they agree. Other tests put text into the
// welcome and main lines and watch hex memos, counters, labels and tooltips. Boxes, commands and
// colour dialogs end in the scripted fakes of the base fixture, so an answer is queued before the
// click, and the records are cleared where only the next click matters.
class SelectorTest : public WindowTest {
  protected:
    void SetUp() override {
        window = MakeWindow();
        window->actBtnEnable();  // as after a sweep that found a display
    }

    // The order is part of the contract: index 0 is the radio group, 1 the welcome box, 2 the main
    // text box and 3 the test tab. A test that expects one selector to differ writes to its index.
    std::vector<int> Rows() {
        std::vector<int> rows{Find<RadioGroup>(*window, "rg_Down_CodePage")->ItemIndex(),
                              Find<QComboBox>(*window, "cbb_CodePage")->currentIndex(),
                              Find<QComboBox>(*window, "cbb_codepage_maintext")->currentIndex()};
        rows.push_back(window->Testing()->CodePageRow());
        return rows;
    }
    // Takes its length from Rows, so a selector added there needs no change here.
    std::vector<int> All(int row) { return std::vector<int>(Rows().size(), row); }

    void Choose(const char* comboName, int row) {
        auto* combo = Find<QComboBox>(*window, comboName);
        combo->setCurrentIndex(row);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is sent by hand to reach the code that reacts to a choice.
        emit combo->activated(row);
    }

    std::unique_ptr<TfrmZoptraMain> window;
};

TEST_F(SelectorTest, ACountrySelectsItsCodePageEverywhere) {
    struct Case {
        int country;
        int codePageRow;
    } cases[] = {{13, 1} /* Greek: CP737 */,
                 {8, 15} /* Japan: CP932 */,
                 {15, 25} /* Lithuania: WCP1257 */,
                 {18, 25} /* Baltic States */,
                 {0, 0} /* USA: CP437 */,
                 {19, 0} /* Other */,
                 {12, 12} /* Russia: CP866 */};
    // One window serves the whole table, so each country starts from the page the previous one
    // left. USA, for instance, has to bring the selectors back from row 25 to row 0.
    for (const Case& c : cases) {
        Find<RadioGroup>(*window, "rg_Down_InterChar")->SetItemIndex(c.country);
        EXPECT_EQ(Rows(), All(c.codePageRow)) << "country " << c.country;
    }
}

TEST_F(SelectorTest, TheMainTextSelectorStaysIndependentUntilTheNextChoice) {
    Find<RadioGroup>(*window, "rg_Down_InterChar")->SetItemIndex(13);
    Choose("cbb_codepage_maintext", 5);
    std::vector<int> expected = All(1);
    // Country 13 put every selector on row 1; only index 2, the main text box, was moved
    // afterwards, which gives {1, 1, 5, 1}.
    expected[2] = 5;
    EXPECT_EQ(Rows(), expected);
    // A new choice in the radio group overrides the separate main text row, so the 5 must not
    // survive.
    Find<RadioGroup>(*window, "rg_Down_CodePage")->SetItemIndex(7);
    EXPECT_EQ(Rows(), All(7));
}

TEST_F(SelectorTest, TheWelcomeSelectorAndTheTestSelectorMoveTheOthers) {
    Choose("cbb_CodePage", 16);
    EXPECT_EQ(Rows(), All(16));
    // The window is told of the row directly, without the test tab's own widget. Rows still asks
    // the tab for its row, so the tab has to follow as well.
    window->CodePageRowChosen(4);
    EXPECT_EQ(Rows(), All(4));
}

TEST_F(SelectorTest, HexBytesKeepTheirValueWhenTheCodePageChanges) {
    Choose("cbb_CodePage", 16);  // CP936_GBK
    auto* memo = Find<QTextEdit>(*window, "mmo_line1_hex");
    auto* line = Find<QLineEdit>(*window, "edt_line1");
    // In CP936 the two bytes C4 E3 form one character, U+4F60, so the counter must say 1: it
    // counts characters, not bytes.
    memo->setPlainText("C4 E3");
    EXPECT_EQ(line->text(), QString::fromUtf16(u"\u4F60"));
    EXPECT_EQ(Find<QLabel>(*window, "lbl_mess1_count")->text(), "1");
    Choose("cbb_CodePage", 0);  // CP437
    // The bytes are what is kept, and the line is decoded from them again: in CP437, C4 is U+2500
    // and E3 is U+03C0, so the same memo now gives two characters.
    EXPECT_EQ(line->text(), QString::fromUtf16(u"\u2500\u03C0"));
    EXPECT_EQ(memo->toPlainText(), "C4 E3");
}

TEST_F(SelectorTest, LeavingALineShowsItsBytesInHex) {
    auto* line = Find<QLineEdit>(*window, "edt_line2");
    line->setText("ABC");
    // setText does not emit editingFinished, so leaving the box is imitated by sending the signal.
    emit line->editingFinished();
    EXPECT_EQ(Find<QTextEdit>(*window, "mmo_line2_hex")->toPlainText(), "41 42 43");
    EXPECT_EQ(Find<QLabel>(*window, "lbl_mess2_count")->text(), "3");
}

TEST_F(SelectorTest, WelcomeCenterUsesAFieldOfTwentyForBothLines) {
    struct Case {
        QString line1, line2, centred1, centred2;
    } cases[] = {
        {"ABC", "ABC", QString(8, ' ') + "ABC" + QString(9, ' '),
         QString(8, ' ') + "ABC" + QString(49, ' ')},
        {QString(25, 'x'), QString(25, 'y'), QString(25, 'x'), QString(25, 'y') + QString(35, ' ')},
        {"", "AB", QString(20, ' '), QString(9, ' ') + "AB" + QString(49, ' ')},
    };
    for (const Case& c : cases) {
        Find<QLineEdit>(*window, "edt_line1")->setText(c.line1);
        Find<QLineEdit>(*window, "edt_line2")->setText(c.line2);
        Click(*window, "btn_welText_center");
        EXPECT_EQ(Find<QLineEdit>(*window, "edt_line1")->text(), c.centred1);
        EXPECT_EQ(Find<QLineEdit>(*window, "edt_line2")->text(), c.centred2);
    }
}

TEST_F(SelectorTest, TypingStopsAtTheLimitButLongerProgramTextsStayWhole) {
    auto* line = Find<QLineEdit>(*window, "edt_line1");
    line->setText(QString(25, 'x'));
    EXPECT_EQ(line->text().size(), 25);
    window->actBtnEnable();
    window->show();
    line->clear();
    // 22 keys against a limit of 20: the last two are dropped.
    QTest::keyClicks(line, QString(22, 'a'));
    EXPECT_EQ(line->text(), QString(20, 'a'));
    // A longer text can be shortened by typing.
    line->setText(QString(25, 'x'));
    // False moves the cursor without selecting, so Backspace removes one character. The result of
    // 24 is still over the limit and must not be cut to 20.
    line->end(false);
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(line->text(), QString(24, 'x'));
}

TEST_F(SelectorTest, MainTextLinesAndCenter) {
    window->actBtnEnable();
    auto* four = Find<QRadioButton>(*window, "rbtnTextLine4");
    auto* box3 = Find<QLineEdit>(*window, "edtMianText3");
    // The window is not shown in this test, so isVisible would be false for every child. isHidden
    // tells whether the box itself was hidden.
    EXPECT_TRUE(box3->isHidden());
    four->click();
    EXPECT_FALSE(box3->isHidden());
    Find<QRadioButton>(*window, "rbtnTextLine2")->click();
    EXPECT_TRUE(box3->isHidden());
    box3->setText("AB");
    // Center works on the third box even while two lines are chosen and the box is hidden: 9 + 2 +
    // 9 = 20.
    Click(*window, "btn_mainText_center");
    EXPECT_EQ(box3->text(), QString(9, ' ') + "AB" + QString(9, ' '));
}

TEST_F(SelectorTest, AColourPanelTakesTheChosenColourAndKeepsItOnCancel) {
    auto* panel = Find<ColorPanel>(*window, "pnlColorBgFooter");
    // The second entry stands for a cancelled dialog.
    dialogs.colours = {QColor(0x12, 0x34, 0x56), std::nullopt};
    emit panel->pressed();
    // The number holds red in its lowest byte: 0x12, 0x34, 0x56 becomes 0x563412.
    EXPECT_EQ(panel->Colour(), 0x563412);
    emit panel->pressed();
    EXPECT_EQ(panel->Colour(), 0x563412);
    ASSERT_EQ(dialogs.colourStarts.size(), 2u);
    // The second dialog must open on the colour the first one gave.
    EXPECT_EQ(dialogs.colourStarts[1], QColor(0x12, 0x34, 0x56));
    window->GatherSettings();
    EXPECT_EQ(info.bm_back_rgb_888, 0x563412);
    // Red and blue keep their upper 5 bits and green its upper 6: 2 << 11 | 13 << 5 | 10 = 4522.
    EXPECT_EQ(info.bm_back_rgb_565, (0x12 >> 3) << 11 | (0x34 >> 2) << 5 | (0x56 >> 3));
}

// While a welcome line is typed, the characters the chosen page turns into "?" are counted
// beside the code-page box and listed in the counter's tooltip.
TEST_F(SelectorTest, WelcomeLinesTellWhichCharactersBecomeQuestionMarks) {
    struct Case {
        int codePageRow;
        const char16_t* line1;
        const char16_t* line2;
        const char* warning;  // empty: every character fits, the hint is back
        const char16_t* counter1Tip;
    } cases[] = {
        {0, u"TOTAL 5", u"THANK YOU", "", u""},
        {0, u"\u03BB\u20AC 5", u"OK", "Line 1: 2 characters become ?",
         u"2 characters become ?: \u03BB \u20AC"},
        {0, u"A", u"\u03BB\u03BB", "Line 2: 2 characters become ?", u""},       // each counts
        {1, u"\u03BB\u03A9", u"\u20AC", "Line 2: 1 character becomes ?", u""},  // CP737
        {22, u"\u03BB\u20AC", u"", "", u""},                                    // WCP1253
    };
    auto* coverage = Find<QLabel>(*window, "lbl_welcome_coverage");
    auto* hint = Find<QLabel>(*window, "lbl_codepage_hint_welmsg");
    for (const Case& c : cases) {
        Choose("cbb_CodePage", c.codePageRow);
        Find<QLineEdit>(*window, "edt_line1")->setText(QString::fromUtf16(c.line1));
        Find<QLineEdit>(*window, "edt_line2")->setText(QString::fromUtf16(c.line2));
        // The loss first, then the pages that would hold both lines.
        EXPECT_TRUE(coverage->text().startsWith(QString::fromUtf8(c.warning)))
            << c.codePageRow << ": " << coverage->text().toStdString();
        // Every text starts with an empty warning, so for the rows without a loss these two checks
        // decide. The label and the hint take turns: exactly one is visible.
        EXPECT_EQ(coverage->isVisibleTo(window.get()), *c.warning != 0);
        EXPECT_EQ(hint->isVisibleTo(window.get()), *c.warning == 0);
        EXPECT_EQ(Find<QLabel>(*window, "lbl_mess1_count")->toolTip(),
                  QString::fromUtf16(c.counter1Tip));
    }
}

// Typed text that the code page cannot hold: leaving the box shows it read back ("?" for each
// such character), the hint stays and counts every character, and the welcome Setting asks
// before it sends question marks (No: nothing sent).
TEST_F(SelectorTest, TextTheCodePageCannotHoldIsNotLostWithoutAWord) {
    window->actBtnEnable();
    Choose("cbb_CodePage", 0);  // CP437
    auto* line1 = Find<QLineEdit>(*window, "edt_line1");
    // 5 letters, a space and 10 letters: CP437 has none of the 15 letters but does have the space.
    const QString typed = QString::fromUtf16(
        u"\u0414\u043E\u0431\u0440\u043E "
        u"\u043F\u043E\u0436\u0430\u043B\u043E\u0432\u0430\u0442\u044C");
    line1->setText(typed);
    emit line1->editingFinished();  // the operator leaves the box
    EXPECT_EQ(line1->text(), "????? ??????????");
    auto* coverage = Find<QLabel>(*window, "lbl_welcome_coverage");
    EXPECT_TRUE(coverage->isVisibleTo(window.get()));
    // The box now holds plain question marks, which CP437 can encode, so the count must come from
    // the text as typed and not from what the box shows.
    EXPECT_TRUE(coverage->toolTip().startsWith("Line 1: 15 characters become ?"))
        << coverage->toolTip().toStdString();
    EXPECT_TRUE(coverage->toolTip().contains("Both lines fit in: ") &&
                coverage->toolTip().contains("CP866"))
        << coverage->toolTip().toStdString();

    // No comes first: it sends nothing and must leave the typed text remembered, or the second
    // round would have nothing to ask about.
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        messages.shown.clear();
        commands.sent.clear();
        messages.answers = {answer};
        Click(*window, "btn_DownloadSetting");
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Question);
        // Only the first box is looked at, because the sending that follows Yes can end with a box
        // of its own.
        EXPECT_EQ(messages.shown[0].text,
                  "15 characters of Line 1 will show as ? in CP437.\nSend anyway?");
        EXPECT_EQ(commands.sent.empty(), answer == MsgAnswer::No);
        // The hint outlives the padding of a Setting.
        EXPECT_TRUE(coverage->isVisibleTo(window.get()));
    }
    // Text the page holds asks nothing.
    line1->setText("WELCOME");
    emit line1->editingFinished();
    messages.shown.clear();
    Click(*window, "btn_DownloadSetting");
    // A box about the result is allowed here; only a question would be wrong.
    EXPECT_TRUE(messages.shown.empty() || messages.shown[0].icon != MsgIcon::Question);
    EXPECT_FALSE(coverage->isVisibleTo(window.get()));
}

TEST_F(SelectorTest, TheCodePageBoxNamesThePagesThatHoldBothLines) {
    Find<QLineEdit>(*window, "edt_line1")->setText(QString::fromUtf16(u"\u03BB"));
    Find<QLineEdit>(*window, "edt_line2")->setText(QString::fromUtf16(u"\u20AC"));
    const QString tip = Find<QComboBox>(*window, "cbb_CodePage")->toolTip();
    EXPECT_TRUE(tip.contains("WCP1253")) << tip.toStdString();
    EXPECT_FALSE(tip.contains("CP737,")) << tip.toStdString();  // no euro in CP737
    // Thai and Arabic letters together fit no page of the list. setText alone has to refresh the
    // tooltip, since no editingFinished is sent.
    Find<QLineEdit>(*window, "edt_line2")->setText(QString::fromUtf16(u"\u0E01\u0634"));
    EXPECT_EQ(Find<QComboBox>(*window, "cbb_CodePage")->toolTip(),
              "No code page of the list holds both lines");
}

}  // namespace
}  // namespace zoptra::testing

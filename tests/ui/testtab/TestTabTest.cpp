/*
 * Checks the display test tab without a serial line, by working its widgets and comparing what two
 * fakes have recorded. Widgets are found by object name, so renaming one in the form breaks the
 * tests that use it. A click goes through the tab into RecordingCommands, which keeps the call
 * names and the raw bytes, while FakeContext supplies the model row and file answers and collects
 * messages, dialog filters and code page choices. The recorded lists grow from click to click, so
 * loops clear them before each case and other tests index them by click number. The model row
 * decides whether the QR button sends text or a picture file.
 */
#include "ui/testtab/TestTab.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTranslator>

#include "core/Clock.h"
#include "tests/ui/tabs/TabFakes.h"

namespace zoptra {
namespace {

using testing::FakeContext;
using testing::RecordingCommands;

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The loop variable is unsigned because a plain char may be negative from 0x80 up, and the
    // shift would then give a negative index. For example, 0xD6 becomes "d6".
    for (unsigned char b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

class TestTabTest : public ::testing::Test {
  protected:
    ManualClock clock;
    ScopedClock useClock{clock};
    FakeContext context;
    RecordingCommands commands;
    // The tab is declared last because it holds references to context and commands, which must be
    // built before it and outlive it.
    TestTab tab{context, commands};

    template <class T>
    T* Find(const char* name) {
        T* widget = tab.findChild<T*>(QString::fromLatin1(name));
        // A wrong name is reported here with the name itself. EXPECT is needed because ASSERT
        // cannot be used in a function that returns a value.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* Text() { return Find<QLineEdit>("edt_Text"); }
    void Click(const char* name) { Find<QPushButton>(name)->click(); }
};

TEST_F(TestTabTest, CharacterRangeButtonsSendTheir41Bytes) {
    struct Case {
        const char* button;
        const char* hex;
    };
    // Each string is 82 hex digits for 41 bytes: 0b, sixteen codes, four spaces, the next sixteen
    // codes and four more spaces. The spaces pad each half to 20 characters.
    const Case cases[] = {
        {"btn_203F",
         "0b202122232425262728292a2b2c2d2e2f20202020303132333435363738393a3b3c3d3e3f20202020"},
        {"btn_405F",
         "0b404142434445464748494a4b4c4d4e4f20202020505152535455565758595a5b5c5d5e5f20202020"},
        {"btn_607F",
         "0b606162636465666768696a6b6c6d6e6f20202020707172737475767778797a7b7c7d7e7f20202020"},
        {"btn_809F",
         "0b808182838485868788898a8b8c8d8e8f20202020909192939495969798999a9b9c9d9e9f20202020"},
        {"btn_A0BF",
         "0ba0a1a2a3a4a5a6a7a8a9aaabacadaeaf20202020b0b1b2b3b4b5b6b7b8b9babbbcbdbebf20202020"},
        {"btn_C0DF",
         "0bc0c1c2c3c4c5c6c7c8c9cacbcccdcecf20202020d0d1d2d3d4d5d6d7d8d9dadbdcdddedf20202020"},
        {"btn_E0FF",
         "0be0e1e2e3e4e5e6e7e8e9eaebecedeeef20202020f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff20202020"},
    };
    for (const Case& c : cases) {
        commands.rawBytes.clear();
        Click(c.button);
        ASSERT_EQ(commands.rawBytes.size(), 1u) << c.button;
        EXPECT_EQ(commands.rawBytes[0].size(), 41u) << c.button;
        EXPECT_EQ(Hex(commands.rawBytes[0]), c.hex) << c.button;
    }
    EXPECT_TRUE(context.messages.empty());
}

// This is a plain TEST because the function is called directly and needs no tab. A tag without a
// range gives an empty string.
TEST(CharacterRangeOfTag, UnknownTagsGiveNothing) {
    for (int tag : {0, 100, 104, 200, 205, 301}) {
        EXPECT_TRUE(CharacterRangeOfTag(tag).empty()) << tag;
    }
}

TEST_F(TestTabTest, DisplayTextConvertsInTheChosenCodePage) {
    Click("btn_TextSend");  // the start text, code page row 0, no position
    ASSERT_EQ(commands.calls.size(), 1u);
    EXPECT_EQ(commands.calls[0], "SendText");
    EXPECT_EQ(Hex(commands.rawBytes[0]), "313233343536373839304142434445464748494a");

    Find<QCheckBox>("chk_PositionAt")->setChecked(true);
    Find<QSpinBox>("edt_Row")->setValue(2);
    Find<QSpinBox>("edt_Column")->setValue(5);
    Text()->setText(QStringLiteral("ABC"));
    Click("btn_TextSend");
    // The call records row before column, although the bytes on the line carry the column first.
    EXPECT_EQ(commands.calls[1], "SendTextAt 2 5");
    EXPECT_EQ(commands.rawBytes[1], "ABC");

    Find<QCheckBox>("chk_PositionAt")->setChecked(false);
    Text()->clear();
    Click("btn_TextSend");
    // An empty text still sends one zero byte. The expected value is built by count, because a
    // literal "\0" would compare as an empty string.
    EXPECT_EQ(commands.rawBytes[2], std::string(1, '\0'));

    tab.SelectCodePageRow(16);  // CP936_GBK
    Text()->setText(QString::fromUtf16(u"\u4E2D"));
    Click("btn_TextSend");
    // U+4E2D is the two bytes D6 D0 in GBK, so this shows that the newly chosen page is the one
    // used for converting.
    EXPECT_EQ(Hex(commands.rawBytes[3]), "d6d0");
    EXPECT_TRUE(context.messages.empty());
}

TEST_F(TestTabTest, FailedCommandShowsItsText) {
    // Calls are counted from 0, so the first one fails. It is still recorded, and its text reaches
    // the message box unchanged.
    commands.failAtCall = 0;
    commands.failText = QStringLiteral("Serial port disconnected !");
    Click("btn_ClearDisplay");
    EXPECT_EQ(commands.calls, std::vector<std::string>{"ClearDisplay"});
    ASSERT_EQ(context.messages.size(), 1u);
    EXPECT_EQ(context.messages[0].text, QStringLiteral("Serial port disconnected !"));
    EXPECT_EQ(context.messages[0].icon, MsgIcon::Error);
}

TEST_F(TestTabTest, CenterFillsTwentyCharacters) {
    struct Case {
        const char16_t* text;
        const char16_t* want;
    };
    // Spare spaces are split evenly and an odd one goes to the right: "ABC" leaves 17, so 8 go
    // before it and 9 after. A leading space counts as text: " A" gets 9 on each side, which puts
    // the A after 10 spaces. A full 20 characters stay as they are, and an empty text becomes 20
    // spaces.
    const Case cases[] = {
        {u"ABC", u"        ABC         "}, {u"AB", u"         AB         "},
        {u" A", u"          A         "},  {u"12345678901234567890", u"12345678901234567890"},
        {u"", u"                    "},
    };
    for (const Case& c : cases) {
        Text()->setText(QString::fromUtf16(c.text));
        Click("btn_textText_center");
        EXPECT_EQ(Text()->text(), QString::fromUtf16(c.want));
    }
}

TEST_F(TestTabTest, ChoosingACodePageTellsTheWindow) {
    QComboBox* box = Find<QComboBox>("cbb_codepage_test");
    EXPECT_EQ(box->count(), 27);
    box->setCurrentIndex(3);  // a change by the program is no choice of the operator
    EXPECT_TRUE(context.codePageRows.empty());
    tab.show();
    // A key press counts as the operator's choice: QComboBox emits activated for it, but not for
    // setCurrentIndex. Down moves from row 3 to row 4, and only that row is reported.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(context.codePageRows, std::vector<int>{4});
}

TEST_F(TestTabTest, ServiceCodeRevealsOnlyOnTheExactText) {
    struct Case {
        const char* text;
        int reveals;
    };
    const Case cases[] = {
        {"2705392", 1},  {"270539", 0},  {"2705392 ", 0}, {" 2705392", 0},
        {"27053921", 0}, {"2705393", 0}, {"", 0},         {"1234567890ABCDEFGHIJ", 0},
    };
    for (const Case& c : cases) {
        // setText signals a change only when the text differs, so another text is put in first.
        // The counter is reset after that step, so that only the case itself is counted.
        Text()->setText(QStringLiteral("x"));
        context.revealCount = 0;
        Text()->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(context.revealCount, c.reveals) << '"' << c.text << '"';
    }
    Text()->clear();
    context.revealCount = 0;
    tab.show();
    // Typing changes the text one character at a time, and only the last key completes the match,
    // so the count is 1 and not one per key.
    QTest::keyClicks(Text(), QStringLiteral("2705392"));
    EXPECT_EQ(context.revealCount, 1);
}

TEST_F(TestTabTest, DisplayDrawnQrSendsTheTextWithItsAlignment) {
    struct Case {
        const char* radio;
        int alignment;
    };
    // On these model rows the display draws the QR code itself from the text, so no file is asked
    // for. Rows 0, 2 and 4 take the picture path tested further down.
    for (int row : {1, 3, 5, 6}) {
        for (const Case& c : {Case{"rg_QrCodeAlign_Left", 1}, Case{"rg_QrCodeAlign_Center", 2},
                              Case{"rg_QrCodeAlign_Right", 3}}) {
            context.modelRow = row;
            commands.calls.clear();
            commands.rawBytes.clear();
            Find<QRadioButton>(c.radio)->setChecked(true);
            Text()->setText(QStringLiteral("HELLO"));
            Click("btn_ShowQrCode");
            ASSERT_EQ(commands.calls.size(), 1u);
            EXPECT_EQ(commands.calls[0], "ShowQrCode " + std::to_string(c.alignment));
            EXPECT_EQ(commands.rawBytes[0], "HELLO");
            EXPECT_TRUE(context.fileFilters.empty()) << "no dialog on row " << row;
        }
    }
}

TEST_F(TestTabTest, QrAtAPictureOnlyWhereTheDisplayDrawsQr) {
    Find<QSpinBox>("edt_PicNo")->setValue(7);
    Find<QRadioButton>("rg_QrCodeAlign_Right")->setChecked(true);
    Text()->setText(QStringLiteral("AB"));
    // None of these rows may send anything, including -1, which is no valid row.
    for (int row : {0, 2, 4, -1}) {
        context.modelRow = row;
        Click("btn_ShowQrCodeAt");
    }
    EXPECT_TRUE(commands.calls.empty());
    context.modelRow = 3;
    Click("btn_ShowQrCodeAt");
    // The alignment comes first, 3 for right, then picture number 7.
    EXPECT_EQ(commands.calls, std::vector<std::string>{"ShowQrCodeAt 3 7"});
    EXPECT_EQ(commands.rawBytes[0], "AB");
}

TEST_F(TestTabTest, QrPictureSwitchesTheLineAroundThePicture) {
    for (int row : {0, 2, 4}) {
        context.modelRow = row;
        commands.calls.clear();
        context.fileAnswers = {QStringLiteral("/pictures/qr.png")};
        Click("btn_ShowQrCode");
        // The order matters: the other end is told the new speed while the port still runs at the
        // old one, and only then does the port change. After the picture the link is told to go
        // back before the port closes. The 2 after the file name is the centre alignment.
        const std::vector<std::string> want = {"Open",
                                               "SetLinkSpeed 115200",
                                               "SetPortBaudRate 115200",
                                               "SendQrPicture /pictures/qr.png 2",
                                               "SetLinkSpeed 9600",
                                               "Close"};
        EXPECT_EQ(commands.calls, want) << "row " << row;
        // The prefix is exactly 31 characters long, including the bar. The filters are not cleared
        // between rows, so the last entry belongs to this click.
        EXPECT_EQ(context.fileFilters.back().left(31),
                  QStringLiteral("All (*.png;*.jpg;*.jpeg;*.bmp)|"));
    }
    EXPECT_TRUE(context.messages.empty());
}

TEST_F(TestTabTest, QrPictureFailureRestoresTheLineThenShowsTheCode) {
    struct Case {
        int code;
        const char16_t* text;
    };
    for (const Case& c : {Case{21, u"Error\uFF1A21"}, Case{19, u"Error\uFF1A19"}}) {
        context.modelRow = 0;
        commands.calls.clear();
        context.messages.clear();
        commands.qrResult = c.code;
        // A speed other than 9600 shows that the tab goes back to the speed the port had, and not
        // to a fixed one.
        commands.baud = 38400;
        context.fileAnswers = {QStringLiteral("/pictures/qr.png")};
        Click("btn_ShowQrCode");
        // Without two calls, size() - 2 would wrap around to a huge index, so the test has to stop
        // here.
        ASSERT_GE(commands.calls.size(), 2u);
        EXPECT_EQ(commands.calls[commands.calls.size() - 2], "SetLinkSpeed 38400");
        EXPECT_EQ(commands.calls.back(), "Close");
        ASSERT_EQ(context.messages.size(), 1u);
        EXPECT_EQ(context.messages[0].text, QString::fromUtf16(c.text));
        EXPECT_EQ(context.messages[0].icon, MsgIcon::Error);
    }
}

TEST_F(TestTabTest, QrPictureStopsQuietlyWhenCancelledOrThePortWillNotOpen) {
    context.modelRow = 2;
    Click("btn_ShowQrCode");  // the dialog is cancelled
    // The file is asked for before the port is touched, so a cancelled dialog leaves no call at
    // all.
    EXPECT_TRUE(commands.calls.empty());

    commands.openSucceeds = false;
    context.fileAnswers = {QStringLiteral("/pictures/qr.png")};
    Click("btn_ShowQrCode");
    // After a failed open neither a speed change nor a close follows, since there is nothing to
    // restore.
    EXPECT_EQ(commands.calls, std::vector<std::string>{"Open"});
    EXPECT_TRUE(context.messages.empty());
}

TEST_F(TestTabTest, QrOverPictureControlsFollowTheModel) {
    // isVisible() is true only when the parents are shown too, so without this the checks after
    // the switch would fail.
    tab.show();
    EXPECT_FALSE(Find<QPushButton>("btn_ShowQrCodeAt")->isVisible());
    tab.SetQrOverPictureVisible(true);
    for (const char* name : {"btn_ShowQrCodeAt", "lbl_PicNo", "edt_PicNo"}) {
        EXPECT_TRUE(tab.findChild<QWidget*>(QString::fromLatin1(name))->isVisible()) << name;
    }
}

// Translates every caption of the test tab's form into a marked form, so a caption that should
// stay as it is shows up.
class MarkingTranslator : public QTranslator {
  public:
    // No file is loaded, so the base class would report itself as empty, and installTranslator
    // sends no LanguageChange event for an empty translator.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override {
        if (QByteArray(context) != "TestTab") {
            // A null string means no translation, so Qt goes on to use the source text for other
            // contexts.
            return {};
        }
        return QStringLiteral("<") + QString::fromUtf8(source) + QStringLiteral(">");
    }
};

TEST_F(TestTabTest, TranslatorChangesTableCaptionsOnly) {
    Text()->setText(QStringLiteral("typed"));
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // The change reaches widgets as posted events. No event loop runs here, so they are delivered
    // by hand, with nullptr standing for all receivers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    // The captions are copied while the translator is installed, because removing it turns them
    // back, as the last check confirms.
    const QString center = Find<QPushButton>("btn_textText_center")->text();
    const QString alignCenter = Find<QRadioButton>("rg_QrCodeAlign_Center")->text();
    const QString range = Find<QPushButton>("btn_203F")->text();
    const QString text = Text()->text();
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);

    EXPECT_EQ(center, QStringLiteral("<Center>"));
    // The radio button has the same word as the push button above but must keep it untranslated.
    EXPECT_EQ(alignCenter, QStringLiteral("Center"));
    EXPECT_EQ(range, QStringLiteral("InterChar 0x20~0x3F"));
    EXPECT_EQ(text, QStringLiteral("typed"));
    EXPECT_EQ(Find<QPushButton>("btn_textText_center")->text(), QStringLiteral("Center"));
}

TEST_F(TestTabTest, TheTextTellsWhichCharactersBecomeQuestionMarks) {
    struct Case {
        int codePageRow;
        const char16_t* text;
        const char* count;
        const char16_t* tip;
    } cases[] = {
        {0, u"TOTAL 12.50", "", u""},
        // Each occurrence becomes a "?" and counts; the tip lists the character once.
        {0, u"\u03BB 5 \u03BB", "2 characters become ?", u"2 characters become ?: \u03BB"},
        {16, u"\u4F60\u597D\u20AC\uD55C", "1 character becomes ?",
         u"1 character becomes ?: \uD55C"},  // CP936_GBK
        {1, u"\u03BB", "", u""},
    };
    QLabel* label = Find<QLabel>("lbl_text_coverage");
    for (const Case& c : cases) {
        // A change by the program updates the label as well, although it is not reported to the
        // window as a choice. In the GBK case two Chinese characters and the euro sign convert and
        // only the Korean one is lost, hence the singular wording.
        Find<QComboBox>("cbb_codepage_test")->setCurrentIndex(c.codePageRow);
        Text()->setText(QString::fromUtf16(c.text));
        EXPECT_EQ(label->text().toStdString(), c.count) << c.codePageRow;
        EXPECT_EQ(label->toolTip(), QString::fromUtf16(c.tip));
    }
    // Choosing another page tells again.
    Find<QComboBox>("cbb_codepage_test")->setCurrentIndex(0);
    // The text is still the single lambda of the last case, which row 1 can hold and row 0 cannot,
    // so only the change of page can have updated the label.
    EXPECT_EQ(label->text().toStdString(), "1 character becomes ?");
    EXPECT_TRUE(Find<QComboBox>("cbb_codepage_test")->toolTip().contains("CP737"));
}

}  // namespace
}  // namespace zoptra

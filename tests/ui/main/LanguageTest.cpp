// Captions follow the system language: Chinese only for 2052; message boxes stay English.

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <memory>

#include "tests/ui/main/WindowFixture.h"
#include "ui/main/FileDialog.h"

namespace zoptra::testing {
namespace {

// These tests build a main window for a given language id, then read its widgets by object name
// and compare their texts with expected ones. The parameterised test takes its expectations from
// one LanguageCase per language id; the others carry their own tables or literals. Where a Chinese
// and an English window follow each other in one test, the first is destroyed before the second is
// made, so a text that outlived its window would show up in the English one.
struct LanguageCase {
    std::uint16_t languageId;
    QString firstTab, connect, displayTab, downloadTab, firstCountry, lastCountry, interCharTitle;
};

class LanguageTest : public WindowTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageTest, CaptionsAndCountries) {
    const LanguageCase& c = GetParam();
    auto window = MakeWindow(c.languageId);
    auto* tabs = Find<QTabWidget>(*window, "PageControl1");
    EXPECT_EQ(tabs->tabText(0), c.firstTab);
    // The tab is looked up by its page, so the check doesn't depend on tab order. A page missing
    // from the tab widget gives index -1, whose text is empty and fails the comparison.
    EXPECT_EQ(tabs->tabText(tabs->indexOf(Find<QWidget>(*window, "tsDisplaySet"))), c.displayTab);
    EXPECT_EQ(tabs->tabText(tabs->indexOf(Find<QWidget>(*window, "tsDownloadFile"))),
              c.downloadTab);
    EXPECT_EQ(Find<QPushButton>(*window, "btnConnect")->text(), c.connect);
    EXPECT_EQ(Find<RadioGroup>(*window, "rg_Down_InterChar")->title(), c.interCharTitle);
    const QStringList countries = Find<RadioGroup>(*window, "rg_Down_InterChar")->Items();
    // Stops here on a wrong count, because front() and back() need a list that isn't empty.
    ASSERT_EQ(countries.size(), 20);
    EXPECT_EQ(countries.front(), c.firstCountry);
    EXPECT_EQ(countries.back(), c.lastCountry);
    // Captions outside the language table stay as they are.
    EXPECT_EQ(window->windowTitle(), "Zoptra v3.3");
    EXPECT_EQ(Find<RadioGroup>(*window, "rg_brightness")->Items(),
              (QStringList{"20%", "40%", "60%", "100%"}));
    EXPECT_EQ(Find<QLabel>(*window, "lbl_show_latestVersion")->text(), "V14");
    // A country selects the same code page in both languages.
    Find<RadioGroup>(*window, "rg_Down_InterChar")->SetItemIndex(13);
    // Index 13 must mean the same country in every language, so translated lists have to keep the
    // order of the English one.
    EXPECT_EQ(Find<QComboBox>(*window, "cbb_CodePage")->currentText(), "CP737");
    // Boxes stay English.
    commands.model = 0;
    Click(*window, "btnConnect");
    // The click must have shown a box before back() may be read.
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().text, "Connected to TQ410--MKA!");
}

// 0x0404 shares its primary language with 0x0804 (both give 4 in the low ten bits) yet expects
// English, so the whole id decides and not the language part. The spaces around some captions
// belong to the expected text. Test names use the decimal id: 0x0804 becomes Lang2052.
INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageTest,
    ::testing::Values(LanguageCase{0x0804, QString::fromUtf16(u" 基本设置 "),
                                   QString::fromUtf16(u"连接"), QString::fromUtf16(u" 显示设置 "),
                                   QString::fromUtf16(u"  文件下载 "), QString::fromUtf16(u"美国"),
                                   QString::fromUtf16(u"其他"), QString::fromUtf16(u"国家")},
                      LanguageCase{0x0404, " Basic Setting", "Connect", "Display Setting",
                                   "Download File", "USA", "Other", "InterChar"},
                      LanguageCase{0x0409, " Basic Setting", "Connect", "Display Setting",
                                   "Download File", "USA", "Other", "InterChar"},
                      LanguageCase{0x0407, " Basic Setting", "Connect", "Display Setting",
                                   "Download File", "USA", "Other", "InterChar"}),
    [](const auto& p) { return "Lang" + std::to_string(p.param.languageId); });

// Qt's own texts (the buttons of a box, the file dialog's labels and buttons) follow the window's
// language too, and go with it.
TEST_F(WindowTest, QtsOwnTextsFollowTheWindowsLanguage) {
    // A new box is built at each call, so its button texts come from the translation in force at
    // that moment.
    const auto boxButtons = [] {
        QMessageBox box(QMessageBox::Question, "Zoptra", "?", QMessageBox::Yes | QMessageBox::No);
        return QStringList{box.button(QMessageBox::Yes)->text(),
                           box.button(QMessageBox::No)->text()};
    };
    const auto dialogLabels = [] {
        const std::unique_ptr<QFileDialog> dialog = NewFileDialog(
            nullptr, QDir::tempPath(), "Settings Files(*.ini)|*.ini", QFileDialog::AcceptSave);
        QStringList texts;
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
            const auto* label = dialog->findChild<QLabel*>(name);
            // A label that isn't found adds an empty string: the count stays the same, but the
            // Chinese check fails on it.
            texts << (label ? label->text() : QString());
        }
        // Without a button box nothing is added here; the count of five below catches that.
        if (const auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox")) {
            for (const QAbstractButton* button : buttons->buttons()) {
                texts << button->text();
            }
        }
        return texts;
    };
    // One ideograph from 0x4E00 to 0x9FFF is enough, so a caption that also holds a Latin shortcut
    // letter passes. An empty text fails.
    const auto hasChinese = [](const QString& text) {
        return std::any_of(text.begin(), text.end(),
                           [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
    };
    {
        // The enclosing braces end this window's life before the English one is made.
        auto chinese = MakeWindow(0x0804);
        for (const QString& text : boxButtons() + dialogLabels()) {
            EXPECT_TRUE(hasChinese(text)) << text.toStdString();
        }
        EXPECT_EQ(dialogLabels().size(), 5);  // three labels, Save and Cancel
    }
    auto english = MakeWindow(0x0409);
    EXPECT_EQ(boxButtons(), (QStringList{"&Yes", "&No"}));
    EXPECT_EQ(dialogLabels().front(), "Look in:");
}

// The port list's kinds and its tool tip's labels are the window's own texts: Chinese with it.
TEST_F(WindowTest, ThePortListSpeaksTheWindowsLanguage) {
    PortIdentity display;
    display.path = "/run/user/1000/zoptra/ports/TQ410-MK-4242";
    display.kind = PortKind::VirtualDisplay;
    display.model = "TQ410-MK";
    display.terminal = "/dev/pts/7";
    // The kind is left at its default, which the list is expected to show as a built-in serial
    // port.
    PortIdentity uart;
    uart.path = "/dev/ttyS0";
    const std::vector<PortIdentity> ports = {display, uart};
    // An entry starts with the last part of the path: /dev/ttyS0 is listed as ttyS0. The tip holds
    // the full path first, then one labelled line for each detail.
    struct Case {
        std::uint16_t language;
        const char16_t* displayEntry;
        const char16_t* uartEntry;
        const char16_t* tip;
    } cases[] = {
        {0x0409, u"TQ410-MK-4242 \u2014 virtual display TQ410-MK",
         u"ttyS0 \u2014 built-in serial port",
         u"/run/user/1000/zoptra/ports/TQ410-MK-4242\nmodel: TQ410-MK\npty: /dev/pts/7"},
        {0x0804, u"TQ410-MK-4242 \u2014 \u865A\u62DF\u5BA2\u663E TQ410-MK",
         u"ttyS0 \u2014 \u5185\u7F6E\u4E32\u53E3",
         u"/run/user/1000/zoptra/ports/TQ410-MK-4242\n\u578B\u53F7: TQ410-MK\n\u4F2A\u7EC8\u7AEF: "
         u"/dev/pts/7"},
    };
    for (const Case& c : cases) {
        MainWindowSeams seams = MakeSeams(c.language, false, {});
        // The lambda holds its own copy of the ports and returns true to report a successful
        // reading, leaving the error text untouched.
        seams.portList = [ports](std::vector<PortIdentity>& list, std::u16string&) {
            list = ports;
            return true;
        };
        TfrmZoptraMain window(seams);
        auto* box = Find<QComboBox>(window, "cbb_SerialPort");
        ASSERT_EQ(box->count(), 2);
        EXPECT_EQ(box->itemText(0), QString::fromUtf16(c.displayEntry));
        EXPECT_EQ(box->itemText(1), QString::fromUtf16(c.uartEntry));
        // No entry is picked here, so the tip is that of the first one, the virtual display.
        EXPECT_EQ(box->toolTip(), QString::fromUtf16(c.tip));
    }
}

// The first window lives only inside its braces; the Exit caption would still be Chinese if its
// translation stayed behind in the application.
TEST_F(WindowTest, TheChineseCaptionsGoWithTheirWindow) {
    { auto chinese = MakeWindow(0x0804); }
    auto english = MakeWindow(0x0409);
    EXPECT_EQ(Find<QPushButton>(*english, "btn_Exit")->text(), "Exit");
}

}  // namespace
}  // namespace zoptra::testing

namespace zoptra::testing {
namespace {

TEST_F(WindowTest, TheTabsTakeTheirChineseCaptionsFromTheWindow) {
    // Rows with the same text twice, such as btn_Format, are captions that stay English in the
    // Chinese window too.
    struct Case {
        const char* control;
        const char16_t* chinese;
        const char* english;
    } cases[] = {
        {"btn_TextSend", u"显示文本", "Display Text"},
        {"lbl_PicNo", u"图片序号：", "Picture No:"},
        {"btn_203F", u"InterChar 0x20~0x3F", "InterChar 0x20~0x3F"},
        {"chkSelectALL", u"全选", "Select All"},
        {"lbl_standbytime_memo", u"(0~120秒,0:不播放)", "(0~120s,0: Not Play)"},
        {"btn_Format", u"Format", "Format"},
        {"lbl_codepage_hint_maintext", u"（仅为文本做编码转换）",
         "(For text encoding conversion only)"},
    };
    // Chinese comes first, and each window is destroyed at the end of its pass, so the English
    // pass also shows that nothing is left over.
    for (std::uint16_t language : {std::uint16_t{0x0804}, std::uint16_t{0x0409}}) {
        auto window = MakeWindow(language);
        for (const Case& c : cases) {
            QWidget* w = Find<QWidget>(*window, c.control);
            // Buttons and labels share no text() in a common base, hence the two casts. The label
            // cast is used without a check, so the table may name only buttons and labels.
            const QString text = qobject_cast<QAbstractButton*>(w)
                                     ? qobject_cast<QAbstractButton*>(w)->text()
                                     : qobject_cast<QLabel*>(w)->text();
            EXPECT_EQ(text, language == 0x0804 ? QString::fromUtf16(c.chinese)
                                               : QString::fromUtf8(c.english))
                << c.control;
        }
    }
}

}  // namespace
}  // namespace zoptra::testing

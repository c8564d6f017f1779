#include "ui/servicetab/ServiceTab.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "comm/testing/FakeSerialLine.h"
#include "core/Clock.h"
#include "tests/ui/tabs/TabFakes.h"

namespace zoptra {
namespace {

using testing::FakeContext;
using testing::RecordingCommands;

class ServiceTabTest : public ::testing::Test {
  protected:
    FakeContext context;
    RecordingCommands commands;
    ServiceTab tab{context, commands};

    template <class T>
    T* Find(const char* name) {
        T* widget = tab.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QPushButton* SelectFile() { return Find<QPushButton>("btn_CharacterSetSelectFile"); }
    QPushButton* Download() { return Find<QPushButton>("btn_CharacterSetDownSingle"); }
    QComboBox* Items() { return Find<QComboBox>("cbbCharset"); }
};

TEST_F(ServiceTabTest, ListsEveryItemAndStartsWithNothingChosen) {
    EXPECT_EQ(Items()->count(), 93);
    EXPECT_EQ(tab.SelectedItemRow(), -1);
    EXPECT_FALSE(SelectFile()->isEnabled());
    EXPECT_FALSE(Download()->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("edt_addr")->text().isEmpty());
}

TEST_F(ServiceTabTest, DownloadNeedsARowAndAFile) {
    Items()->setCurrentIndex(92);
    EXPECT_TRUE(SelectFile()->isEnabled());
    EXPECT_FALSE(Download()->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("edt_addr")->text().startsWith(QStringLiteral("0x")));
    EXPECT_FALSE(Find<QLineEdit>("edt_filename")->text().isEmpty());

    context.fileAnswers = {QStringLiteral("/firmware/new.bin")};
    SelectFile()->click();
    EXPECT_EQ(Find<QLabel>("pnlCharsetFilename")->text(), QStringLiteral("/firmware/new.bin"));
    EXPECT_TRUE(Download()->isEnabled());
    EXPECT_EQ(context.fileFilters.back(),
              QStringLiteral("Bin Files(*.bin)|*.bin|JPEG Image File (*.jpg)|*.jpg"));

    Download()->click();
    ASSERT_EQ(context.singleJobs.size(), 1u);
    EXPECT_EQ(context.singleJobs[0].first, 92);
    EXPECT_EQ(context.singleJobs[0].second, QStringLiteral("/firmware/new.bin"));

    SelectFile()->click();  // cancelled
    EXPECT_TRUE(Find<QLabel>("pnlCharsetFilename")->text().isEmpty());
    EXPECT_FALSE(Download()->isEnabled());

    Items()->setCurrentIndex(-1);
    EXPECT_FALSE(SelectFile()->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("edt_addr")->text().isEmpty());
    EXPECT_TRUE(Find<QLineEdit>("edt_filename")->text().isEmpty());
}

TEST_F(ServiceTabTest, AnotherRowKeepsTheChosenFile) {
    Items()->setCurrentIndex(0);
    context.fileAnswers = {QStringLiteral("/fonts/a.bin")};
    SelectFile()->click();
    Items()->setCurrentIndex(5);
    EXPECT_TRUE(Download()->isEnabled());
    Download()->click();
    ASSERT_EQ(context.singleJobs.size(), 1u);
    EXPECT_EQ(context.singleJobs[0].first, 5);
}

TEST_F(ServiceTabTest, FontDownloadStartsTheFontJob) {
    Find<QPushButton>("btn_CharacterSetDownAll")->click();
    EXPECT_EQ(context.fontJobs, 1);
}

TEST_F(ServiceTabTest, FormatAsksFirstAndSaysNothingAfter) {
    context.answer = MsgAnswer::No;
    Find<QPushButton>("btn_Format")->click();
    EXPECT_TRUE(commands.calls.empty());
    ASSERT_EQ(context.messages.size(), 1u);
    EXPECT_EQ(context.messages[0].text,
              QStringLiteral("Are you sure you want to format the storage?"));
    EXPECT_EQ(context.messages[0].icon, MsgIcon::Question);

    context.answer = MsgAnswer::Yes;
    commands.failAtCall = 0;  // even a failure shows nothing
    Find<QPushButton>("btn_Format")->click();
    EXPECT_EQ(commands.calls, std::vector<std::string>{"FormatStorage"});
    EXPECT_EQ(context.messages.size(), 2u);
}

TEST_F(ServiceTabTest, ErrorLineTurnsTheLogRedAndItStaysRed) {
    tab.ShowLogOnRichEdit(QStringLiteral("CP437_480x272 Success"), false);
    tab.ShowLogOnRichEdit(QStringLiteral("CP850_480x272 Failed"), true);
    tab.ShowLogOnRichEdit(QStringLiteral("CP852_480x272 Success"), false);
    EXPECT_EQ(tab.LogText(), QStringLiteral("CP437_480x272 Success\nCP850_480x272 Failed\n"
                                            "CP852_480x272 Success"));
    const QString html = Find<QTextEdit>("redt_log")->toHtml();
    EXPECT_EQ(html.count(QStringLiteral("#ff0000")), 2) << html.toStdString();
    tab.ClearLog();
    EXPECT_TRUE(tab.LogText().isEmpty());
}

TEST(ServiceTabLine, FormatSendsItsCommandOnYes) {
    ManualClock clock;
    ScopedClock useClock(clock);
    ScopedFakePorts ports;
    FakeSerialLine& line = ports.Add("/dev/ttyFAKE2");
    Line link({u"/dev/ttyFAKE2", 9600, kLangEnglishUs});
    const std::unique_ptr<TabCommands> commands = MakeProtocolCommands(link);
    FakeContext context;
    ServiceTab tab(context, *commands);
    tab.findChild<QPushButton*>(QStringLiteral("btn_Format"))->click();
    EXPECT_EQ(line.Writes(), std::vector<std::string>{std::string("\x02\x07\x05\x00", 4)});
    EXPECT_FALSE(line.IsOpen());
}

}  // namespace
}  // namespace zoptra

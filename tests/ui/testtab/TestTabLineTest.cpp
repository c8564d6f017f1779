// The display test tab on a scripted line: the bytes of the text and character-range buttons,
// and the QR picture flow: what goes out, in which order, at which speed, and what a missing
// or broken picture leaves behind.

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "comm/Connection.h"
#include "comm/testing/FakeSerialLine.h"
#include "core/Clock.h"
#include "imaging/PictureBytes.h"
#include "tests/ui/pictures/TabFakes.h"
#include "ui/pictures/TabCommands.h"
#include "ui/testtab/TestTab.h"

namespace zoptra {
namespace {

using testing::FakeContext;

const std::string kLinkTo115200("\x02\x07\x04\x00\x01\xC2\x00", 7);
const std::string kLinkTo9600("\x02\x07\x04\x00\x00\x25\x80", 7);
const std::string kQrStartCentre("\x02\x07\x19\x02\x00", 5);
const std::string kQrEnd("\x02\x07\x19\x00", 4);

class TestTabLineTest : public ::testing::Test {
  protected:
    ManualClock clock;
    ScopedClock useClock{clock};
    ScopedFakePorts ports;
    FakeSerialLine& line = ports.Add("/dev/ttyFAKE0");
    QTemporaryDir dir;
    FakeContext context;
    TestTab tab{context, ProtocolCommands()};

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        CommPortName = u"/dev/ttyFAKE0";
        CommBaudRate = 9600;
        context.modelRow = 0;
    }
    QString WritePicture() {
        QImage picture(300, 300, QImage::Format_RGB888);
        picture.fill(Qt::white);
        QPainter(&picture).fillRect(40, 40, 120, 200, Qt::black);
        const QString file = dir.filePath(QStringLiteral("qr.png"));
        EXPECT_TRUE(picture.save(file, "PNG"));
        return file;
    }
    void ShowQr(const QString& file) {
        context.fileAnswers = {file};
        tab.findChild<QPushButton*>(QStringLiteral("btn_ShowQrCode"))->click();
    }
    std::vector<std::string> Writes() {
        std::vector<std::string> writes;
        for (const std::string& w : line.Writes()) {
            if (!w.empty()) {
                writes.push_back(w);
            }
        }
        return writes;
    }
};

TEST_F(TestTabLineTest, PictureGoesOutIn18PiecesAt115200) {
    const QString file = WritePicture();
    ShowQr(file);

    const std::vector<std::string> writes = Writes();
    ASSERT_EQ(writes.size(), 1u + 1u + 18u + 1u + 1u);
    EXPECT_EQ(writes.front(), kLinkTo115200);
    EXPECT_EQ(writes[1], kQrStartCentre);
    std::string pieces;
    for (std::size_t k = 2; k < 20; ++k) {
        EXPECT_EQ(writes[k].size(), 256u) << "piece " << k - 2;
        pieces += writes[k];
    }
    EXPECT_EQ(pieces, PictureToMonoBitmap(file.toStdU16String(), 192, 192));
    EXPECT_EQ(writes[20], kQrEnd);
    EXPECT_EQ(writes[21], kLinkTo9600);
    EXPECT_EQ(line.BaudRates(), (std::vector<std::int32_t>{9600, 115200}));
    EXPECT_FALSE(line.IsOpen());
    EXPECT_TRUE(context.messages.empty());
}

TEST_F(TestTabLineTest, MissingOrBrokenPictureRestoresTheLineAndShowsTheCode) {
    struct Case {
        const char* name;
        bool write;
        const char16_t* message;
    };
    const Case cases[] = {
        {"deleted.png", false, u"Error\uFF1A21"},
        {"notapicture.png", true, u"Error\uFF1A19"},
    };
    for (const Case& c : cases) {
        line.ClearWritten();
        context.messages.clear();
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        if (c.write) {
            QFile text(file);
            ASSERT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("this is a note, no picture\n");
        }
        ShowQr(file);
        EXPECT_EQ(Writes(), (std::vector<std::string>{kLinkTo115200, kLinkTo9600})) << c.name;
        EXPECT_FALSE(line.IsOpen()) << c.name;
        ASSERT_EQ(context.messages.size(), 1u) << c.name;
        EXPECT_EQ(context.messages[0].text, QString::fromUtf16(c.message));
        EXPECT_EQ(context.messages[0].icon, MsgIcon::Error);
    }
}

TEST_F(TestTabLineTest, PortThatWillNotOpenSendsNothingAndSaysNothing) {
    line.FailOpens(PortOpenFailure::Busy);
    ShowQr(WritePicture());
    EXPECT_TRUE(Writes().empty());
    EXPECT_TRUE(context.messages.empty());
}

TEST_F(TestTabLineTest, TextAndRangeButtonsPutTheirBytesOnTheLine) {
    tab.findChild<QPushButton*>(QStringLiteral("btn_TextSend"))->click();
    tab.findChild<QCheckBox*>(QStringLiteral("chk_PositionAt"))->setChecked(true);
    tab.findChild<QSpinBox*>(QStringLiteral("edt_Row"))->setValue(2);
    tab.findChild<QSpinBox*>(QStringLiteral("edt_Column"))->setValue(5);
    tab.findChild<QLineEdit*>(QStringLiteral("edt_Text"))->setText(QStringLiteral("ABC"));
    tab.findChild<QPushButton*>(QStringLiteral("btn_TextSend"))->click();
    tab.findChild<QPushButton*>(QStringLiteral("btn_ClearDisplay"))->click();
    tab.findChild<QPushButton*>(QStringLiteral("btn_E0FF"))->click();

    const std::vector<std::string> writes = Writes();
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[0], "1234567890ABCDEFGHIJ");
    EXPECT_EQ(writes[1], std::string("\x1F\x24\x05\x02"
                                     "ABC",
                                     7));
    EXPECT_EQ(writes[2], "\x0C");
    ASSERT_EQ(writes[3].size(), 41u);
    EXPECT_EQ(writes[3].substr(0, 3), "\x0B\xE0\xE1");
    EXPECT_EQ(writes[3].substr(35), "\xFE\xFF    ");
    EXPECT_FALSE(line.IsOpen());
    EXPECT_EQ(line.OpenCount(), 4);  // each direct command opens and closes its own handle
    EXPECT_TRUE(context.messages.empty());
}

TEST_F(TestTabLineTest, DisplayDrawnQrSendsTextAndAlignment) {
    context.modelRow = 5;
    tab.findChild<QLineEdit*>(QStringLiteral("edt_Text"))->setText(QStringLiteral("PAY"));
    tab.findChild<QPushButton*>(QStringLiteral("btn_ShowQrCode"))->click();
    tab.SetQrOverPictureVisible(true);
    tab.findChild<QSpinBox*>(QStringLiteral("edt_PicNo"))->setValue(4);
    tab.findChild<QPushButton*>(QStringLiteral("btn_ShowQrCodeAt"))->click();
    EXPECT_EQ(Writes(), (std::vector<std::string>{std::string("\x02\x07\x1D\x02\x00PAY\x00", 9),
                                                  std::string("\x02\x07\x1E\x02\x04PAY\x00", 9)}));
    EXPECT_TRUE(context.fileFilters.empty());
}

}  // namespace
}  // namespace zoptra

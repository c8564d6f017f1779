// The display test tab against a virtual display on a pty, on the real clock: what the display
// shows after the buttons, and that a QR picture, good or broken, leaves the line at the
// operator's speed so that the next command still arrives.

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "imaging/PictureBytes.h"
#include "tests/ui/tabs/TabFakes.h"
#include "tools/vdisplay/VirtualDisplay.h"
#include "ui/tabs/TabCommands.h"
#include "ui/testtab/TestTab.h"

namespace zoptra {
namespace {

class TestTabDisplayTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    std::unique_ptr<VirtualDisplay> display;
    testing::FakeContext context;
    Line link;
    std::unique_ptr<TabCommands> commands = MakeProtocolCommands(link);
    std::unique_ptr<TestTab> tab;

    void Start(const char* model) {
        ASSERT_TRUE(dir.isValid());
        VirtualDisplayOptions options;
        options.modelName = model;
        options.baud = 9600;
        options.registerPort = false;
        display = std::make_unique<VirtualDisplay>(options);
        std::string error;
        ASSERT_TRUE(display->Start(&error)) << error;
        const std::string port = display->PortPath();
        link.settings.port = std::u16string(port.begin(), port.end());
        link.settings.baudRate = 9600;
        context.modelRow = VirtualModelRow(model);
        tab = std::make_unique<TestTab>(context, *commands);
    }
    void Click(const char* name) {
        tab->findChild<QPushButton*>(QString::fromLatin1(name))->click();
        ASSERT_TRUE(display->WaitQuiet());
    }
    void SetText(const char* text) {
        tab->findChild<QLineEdit*>(QStringLiteral("edt_Text"))->setText(QString::fromLatin1(text));
    }
    QString WritePicture() {
        QImage picture(96, 96, QImage::Format_RGB888);
        picture.fill(Qt::white);
        QPainter(&picture).fillRect(0, 0, 48, 96, Qt::black);  // left half black
        const QString file = dir.filePath(QStringLiteral("qr.png"));
        EXPECT_TRUE(picture.save(file, "PNG"));
        return file;
    }
};

TEST_F(TestTabDisplayTest, QrPictureIsShownAndTheLineComesBack) {
    Start("TQ410--MKA");
    const QString file = WritePicture();
    tab->findChild<QRadioButton*>(QStringLiteral("rg_QrCodeAlign_Right"))->setChecked(true);
    context.fileAnswers = {file};
    Click("btn_ShowQrCode");
    EXPECT_TRUE(context.messages.empty());

    DisplayScreen screen = display->Screen();
    EXPECT_TRUE(screen.qrShown);
    EXPECT_EQ(screen.qrAlignment, 3);
    ASSERT_EQ(screen.qrBitmap.size(), 192u * 192u / 8u);
    EXPECT_EQ(screen.qrBitmap, PictureToMonoBitmap(file.toStdU16String(), 192, 192));
    EXPECT_EQ(static_cast<unsigned char>(screen.qrBitmap[0]), 0xFFu);   // black on the left
    EXPECT_EQ(static_cast<unsigned char>(screen.qrBitmap[23]), 0x00u);  // white on the right
    EXPECT_EQ(display->LineBaud(), 9600u);

    SetText("AFTER QR");
    Click("btn_TextSend");
    EXPECT_EQ(display->Screen().text, "AFTER QR");
}

TEST_F(TestTabDisplayTest, NoPictureLeavesTheDisplayAtTheOperatorsSpeed) {
    Start("TQ630--MK");  // row 4: QR codes go as pictures
    const QString file = dir.filePath(QStringLiteral("note.png"));
    {
        QFile note(file);
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("not a picture at all");
    }
    context.fileAnswers = {file};
    Click("btn_ShowQrCode");
    ASSERT_EQ(context.messages.size(), 1u);
    EXPECT_EQ(context.messages[0].text, QString::fromUtf16(u"Error\uFF1A19"));
    EXPECT_FALSE(display->Screen().qrShown);
    EXPECT_EQ(display->LineBaud(), 9600u);

    SetText("STILL HERE");
    Click("btn_TextSend");
    EXPECT_EQ(display->Screen().text, "STILL HERE");
    EXPECT_EQ(context.messages.size(), 1u);
}

TEST_F(TestTabDisplayTest, DisplayDrawsQrFromTheText) {
    Start("TQ410-MK");  // row 5
    tab->SetQrOverPictureVisible(true);
    SetText("PAY 12.50");
    Click("btn_ShowQrCode");
    DisplayScreen screen = display->Screen();
    EXPECT_TRUE(screen.qrShown);
    EXPECT_EQ(screen.qrText, "PAY 12.50");
    EXPECT_EQ(screen.qrAlignment, 2);

    tab->findChild<QSpinBox*>(QStringLiteral("edt_PicNo"))->setValue(4);
    Click("btn_ShowQrCodeAt");
    screen = display->Screen();
    EXPECT_EQ(screen.qrPicture, 4);
    EXPECT_TRUE(context.fileFilters.empty());
    EXPECT_TRUE(context.messages.empty());
}

TEST_F(TestTabDisplayTest, TextAtAPositionAndClear) {
    Start("TQ410--MKB");
    tab->findChild<QCheckBox*>(QStringLiteral("chk_PositionAt"))->setChecked(true);
    tab->findChild<QSpinBox*>(QStringLiteral("edt_Row"))->setValue(3);
    tab->findChild<QSpinBox*>(QStringLiteral("edt_Column"))->setValue(7);
    SetText("ABC");
    Click("btn_TextSend");
    DisplayScreen screen = display->Screen();
    EXPECT_EQ(screen.cursorRow, 3);
    EXPECT_EQ(screen.cursorColumn, 7);
    EXPECT_EQ(screen.text, "ABC");
    Click("btn_ClearDisplay");
    EXPECT_EQ(display->Screen().text, "");
    EXPECT_TRUE(context.messages.empty());
}

}  // namespace
}  // namespace zoptra

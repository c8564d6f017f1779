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

#include "comm/testing/FakeSerialLine.h"
#include "core/Clock.h"
#include "imaging/PictureBytes.h"
#include "tests/ui/tabs/TabFakes.h"
#include "ui/tabs/TabCommands.h"
#include "ui/testtab/TestTab.h"

namespace zoptra {
namespace {

using testing::FakeContext;

// The lengths are given because these messages hold zero bytes, and a plain C string would stop at
// the first one. The last three bytes are the speed, high byte first: 01 C2 00 is 115200 here, and
// 00 25 80 below is 9600.
const std::string kLinkTo115200("\x02\x07\x04\x00\x01\xC2\x00", 7);
const std::string kLinkTo9600("\x02\x07\x04\x00\x00\x25\x80", 7);
const std::string kQrStartCentre("\x02\x07\x19\x02\x00", 5);
const std::string kQrEnd("\x02\x07\x19\x00", 4);

// Members are built in the order written and destroyed in reverse, and the later ones use the
// earlier: useClock needs clock, line points into ports, commands is made from link, and tab holds
// context and commands. Keep that order when adding a member.
class TestTabLineTest : public ::testing::Test {
  protected:
    ManualClock clock;
    ScopedClock useClock{clock};
    ScopedFakePorts ports;
    FakeSerialLine& line = ports.Add("/dev/ttyFAKE0");
    QTemporaryDir dir;
    FakeContext context;
    Line link;
    std::unique_ptr<TabCommands> commands = MakeProtocolCommands(link);
    TestTab tab{context, *commands};

    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test writes pictures into a
        // directory that does not exist.
        ASSERT_TRUE(dir.isValid());
        // The settings are filled in after commands was made from link, so the tests count on
        // commands reading them at the time of each click.
        link.settings.port = u"/dev/ttyFAKE0";
        link.settings.baudRate = 9600;
        context.modelRow = 0;
    }
    QString WritePicture() {
        QImage picture(300, 300, QImage::Format_RGB888);
        picture.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so painting is finished before
        // the image is saved.
        QPainter(&picture).fillRect(40, 40, 120, 200, Qt::black);
        const QString file = dir.filePath(QStringLiteral("qr.png"));
        EXPECT_TRUE(picture.save(file, "PNG"));
        return file;
    }
    void ShowQr(const QString& file) {
        // The answer must be in place before the click, because click() runs the button's handler
        // before it returns.
        context.fileAnswers = {file};
        tab.findChild<QPushButton*>(QStringLiteral("btn_ShowQrCode"))->click();
    }
    std::vector<std::string> Writes() {
        std::vector<std::string> writes;
        // Empty writes are dropped, so the counts and indexes in the tests cover only writes that
        // carried bytes.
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
    // A 192 x 192 picture at one bit per pixel is 4608 bytes, which is 18 pieces of 256. With the
    // speed change and start before them, and the end and speed change after them, that makes 22
    // writes. The assertion also guards the fixed indexes below.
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
    // There is no third entry: the message that returns the link to 9600 leaves while the port
    // still runs at 115200, and the port is then closed.
    EXPECT_EQ(line.BaudRates(), (std::vector<std::int32_t>{9600, 115200}));
    EXPECT_FALSE(line.IsOpen());
    EXPECT_TRUE(context.messages.empty());
}

// A PNG file that is only its signature and a header claiming width x height pixels.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    auto be32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    // PNG counts only the data in a chunk's length: 4 + 4 + 5 = 13 bytes, without the four letters
    // of the type. The checksum below covers type and data together.
    std::string chunk =
        "IHDR" + be32(width) + be32(height) + std::string("\x08\x02\x00\x00\x00", 5);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : chunk) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction gives all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return std::string("\x89PNG\r\n\x1A\n", 8) + be32(13) + chunk + be32(~crc);
}

TEST_F(TestTabLineTest, MissingOrBrokenPictureRestoresTheLineAndShowsTheCode) {
    const std::string png = [&] {
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // lambda that returns a string.
        QFile file(WritePicture());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }();
    struct Case {
        const char* name;
        std::string content;
        bool deleteBeforeSend;
        const char16_t* message;
    };
    // Code 21 stands for a file that is gone, code 19 for one that exists but gives no picture.
    // The enormous file has a valid header checksum and claims 3.6 billion pixels, with no image
    // data behind it.
    const Case cases[] = {
        {"deleted.png", png, true, u"Error\uFF1A21"},
        {"note.png", "this is a note, no picture\n", false, u"Error\uFF1A19"},
        {"truncated.png", png.substr(0, png.size() / 2), false, u"Error\uFF1A19"},
        {"enormous.png", PngHeaderOnly(60000, 60000), false, u"Error\uFF1A19"},
        {"empty.bmp", "", false, u"Error\uFF1A19"},
    };
    for (const Case& c : cases) {
        line.ClearWritten();
        context.messages.clear();
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        {
            // The inner scope closes the file, so its content is on disk before the click reads
            // it.
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.content.data(), static_cast<qint64>(c.content.size()));
        }
        context.fileAnswers = {file};
        if (c.deleteBeforeSend) {
            ASSERT_TRUE(QFile::remove(file));
        }
        tab.findChild<QPushButton*>(QStringLiteral("btn_ShowQrCode"))->click();
        // The QR start message is absent, so the picture has to be loaded before that message is
        // sent, yet after the link was raised to 115200. The speed must still be put back.
        EXPECT_EQ(Writes(), (std::vector<std::string>{kLinkTo115200, kLinkTo9600})) << c.name;
        EXPECT_FALSE(line.IsOpen()) << c.name;
        ASSERT_EQ(context.messages.size(), 1u) << c.name;
        EXPECT_EQ(context.messages[0].text, QString::fromUtf16(c.message)) << c.name;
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
    // The literal is split because a hex escape takes in every hex digit that follows, and A, B
    // and C are hex digits. Column 5 comes before row 2 in the bytes.
    EXPECT_EQ(writes[1], std::string("\x1F\x24\x05\x02"
                                     "ABC",
                                     7));
    EXPECT_EQ(writes[2], "\x0C");
    ASSERT_EQ(writes[3].size(), 41u);
    EXPECT_EQ(writes[3].substr(0, 3), "\x0B\xE0\xE1");
    // Offset 35 follows from the layout: one lead byte, 16 codes, 4 spaces, then F0 at offset 21,
    // so FE is at 35. FF and the four closing spaces complete the 41 bytes.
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
    // Each message is 5 leading bytes, the 3 letters and a closing zero. In the second one the
    // fifth byte is the picture number 4 set above.
    EXPECT_EQ(Writes(), (std::vector<std::string>{std::string("\x02\x07\x1D\x02\x00PAY\x00", 9),
                                                  std::string("\x02\x07\x1E\x02\x04PAY\x00", 9)}));
    EXPECT_TRUE(context.fileFilters.empty());
}

}  // namespace
}  // namespace zoptra

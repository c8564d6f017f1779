// The picture tab's display commands on a scripted line.

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "comm/testing/FakeSerialLine.h"
#include "core/Clock.h"
#include "tests/ui/tabs/TabFakes.h"
#include "ui/pictures/PictureTab.h"

namespace zoptra {
namespace {

class PictureTabLineTest : public ::testing::Test {
  protected:
    ManualClock clock;
    ScopedClock useClock{clock};
    ScopedFakePorts ports;
    FakeSerialLine& line = ports.Add("/dev/ttyFAKE1");
    testing::FakeContext context;
    Line link;
    std::unique_ptr<TabCommands> commands = MakeProtocolCommands(link);
    PictureTab tab{context, *commands};

    void SetUp() override {
        link.settings.port = u"/dev/ttyFAKE1";
        link.settings.baudRate = 19200;
    }
    void ClickImage(int tag) {
        QLabel* image = tab.findChild<QLabel*>(QStringLiteral("cxImage%1").arg(tag));
        const QPointF at(3, 3);
        QMouseEvent release(QEvent::MouseButtonRelease, at, image->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(image, &release);
    }
};

TEST_F(PictureTabLineTest, ShowPictureAndPlaySettingOnTheLine) {
    ClickImage(78);
    ClickImage(85);
    tab.ApplyPlaySettings(0x0201, 120, 10);
    tab.findChild<QPushButton*>(QStringLiteral("btn_SetToPlay"))->click();

    EXPECT_EQ(line.Writes(), (std::vector<std::string>{
                                 std::string("\x02\x07\x1A\x03", 4),
                                 std::string("\x02\x07\x1A\x0A", 4),
                                 std::string("\x02\x07\x28\x02\x01", 5),
                                 std::string("\x02\x07\x1C\x78", 4),
                                 std::string("\x02\x07\x1B\x0A", 4),
                             }));
    EXPECT_EQ(line.BaudRates().front(), 19200);
    EXPECT_FALSE(line.IsOpen());
    ASSERT_EQ(context.messages.size(), 1u);
    EXPECT_EQ(context.messages[0].text, QStringLiteral("Done!"));
}

TEST_F(PictureTabLineTest, UnopenablePortShowsTheOpenTextAndStops) {
    line.FailOpens(PortOpenFailure::Busy);
    tab.findChild<QPushButton*>(QStringLiteral("btn_SetToPlay"))->click();
    EXPECT_TRUE(line.Writes().empty());
    ASSERT_EQ(context.messages.size(), 1u);
    EXPECT_EQ(context.messages[0].icon, MsgIcon::Error);
    EXPECT_FALSE(context.messages[0].text.isEmpty());
}

}  // namespace
}  // namespace zoptra

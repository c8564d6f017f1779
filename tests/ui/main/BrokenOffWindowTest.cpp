// A display that vanishes during the window's Font Download: after "Serial port disconnected !"
// the job's log ends with the engine's line of how many items were not sent.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include "tests/tools/vdisplay/KeyedDisplays.h"
#include "tests/ui/main/WindowFixture.h"
#include "tools/vdisplay/VirtualDisplay.h"
#include "ui/servicetab/ServiceTab.h"

namespace zoptra::testing {
namespace {

TEST_F(WindowTest, AFontDownloadBrokenOffEndsItsLogWithWhatWasNotSent) {
    VirtualDisplayOptions options;
    options.modelName = "TQ410--MKA";
    options.baud = 19200;
    options.faults.closeLineAfterBlock = 40;  // inside the first font of more than 40 blocks
    options.registerPort = false;
    test::KeyedDisplays keyed;  // the tool reads the display's keys
    auto started = keyed.Start(options);
    ASSERT_NE(started, nullptr);
    VirtualDisplay& display = *started;
    const std::string port = display.PortPath();
    auto window = MakeWindow(0x0409, true, {std::u16string(port.begin(), port.end())});

    auto waitForMessages = [&](std::size_t count) {
        QElapsedTimer guard;  // the window's handlers may return before their job ends
        guard.start();
        while (messages.shown.size() < count && guard.elapsed() < 120000) {
            WaitForEvents(20);
        }
        return messages.shown.size() >= count;
    };
    Click(*window, "btnConnect");
    ASSERT_TRUE(waitForMessages(1));
    ASSERT_EQ(messages.shown[0].text, "Connected to TQ410--MKA!");

    window->findChild<QPushButton*>(QStringLiteral("btn_CharacterSetDownAll"))->click();
    ASSERT_TRUE(waitForMessages(2));  // the error box that ends the job
    EXPECT_EQ(messages.shown[1].text, "Serial port disconnected !");
    EXPECT_EQ(messages.shown[1].icon, MsgIcon::Error);

    QElapsedTimer guard;  // the job's last reports come after its box
    guard.start();
    while (!window->Service()->LogText().contains("Job broken off") && guard.elapsed() < 10000) {
        WaitForEvents(20);
    }
    const QStringList log = window->Service()->LogText().split('\n');
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().startsWith("Job broken off: ")) << log.join('\n').toStdString();
    EXPECT_TRUE(log.last().endsWith(" items not sent")) << log.last().toStdString();
}

}  // namespace
}  // namespace zoptra::testing

// The real message boxes: the All Download report in a fixed-pitch font, and a box wide enough
// for its caption however short its text.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>
#include <functional>
#include <memory>

#include "ui/main/MainWindowSeams.h"

namespace zoptra::testing {
namespace {

// What the box that a call opened showed; the box is read and closed once the event loop runs.
struct SeenBox {
    QString text;
    bool fixedPitch = false;
    bool wordWrap = true;
    int width = 0;
};

TEST(MessageBoxesTest, TheReportLinesUpInAFixedPitchFontAndShortBoxesKeepTheirCaption) {
    const QString report = QStringLiteral(
        "Download: \r\n\r\nCommand Mode Setting :        "
        "Success \r\nBaudrate Setting :            Failed \r\n");
    const auto read = [](const std::function<void()>& show) {
        auto seen = std::make_shared<SeenBox>();
        QTimer::singleShot(0, [seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << "no message box open";
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            seen->text = label->text();
            seen->fixedPitch = QFontInfo(label->font()).fixedPitch();
            seen->wordWrap = label->wordWrap();
            seen->width = box->width();
            box->done(QMessageBox::Ok);
        });
        show();
        return *seen;
    };
    MessageBoxes& boxes = StandardMessageBoxes();

    const SeenBox columns = read(
        [&] { boxes.ShowColumns(nullptr, QStringLiteral("Zoptra"), report, MsgIcon::Warning); });
    EXPECT_TRUE(columns.fixedPitch);
    EXPECT_FALSE(columns.wordWrap) << "a wrapped line would break the columns";
    EXPECT_FALSE(columns.text.contains(QLatin1Char('\r')));
    EXPECT_TRUE(columns.text.contains("Command Mode Setting :        Success"));

    const SeenBox done = read([&] {
        boxes.Show(nullptr, QStringLiteral("Zoptra"), QStringLiteral("Done!"),
                   MsgIcon::Information);
    });
    EXPECT_FALSE(done.fixedPitch) << "ordinary boxes keep the window's font";
    // The caption in a bold title font, with three title bar buttons and the icon beside it.
    QFont title = QApplication::font();
    title.setBold(true);
    const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    EXPECT_GE(done.width, QFontMetrics(title).horizontalAdvance("Zoptra") + 4 * titleBar);
}

}  // namespace
}  // namespace zoptra::testing

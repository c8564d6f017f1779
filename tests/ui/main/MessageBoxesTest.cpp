// The real message boxes: the All Download report in a fixed-pitch font, and a box wide enough
// for its caption however short its text.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QtTest/QTest>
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

// Every question of the tool loses something on Yes (the display's settings, its storage, its
// firmware, a file): No is the default button, which Return and Enter press.
TEST(MessageBoxesTest, QuestionsAnswerNoToReturn) {
    MessageBoxes& boxes = StandardMessageBoxes();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto pressed = std::make_shared<bool>(false);
        QTimer::singleShot(0, [pressed, key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                ADD_FAILURE() << "no message box open";
                return;
            }
            EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()),
                      box->button(QMessageBox::No));
            QTest::keyClick(box, key);
            *pressed = true;
            if (box->isVisible()) {
                box->done(QMessageBox::Yes);  // the key did nothing: counted as Yes
            }
        });
        const MsgAnswer answer =
            boxes.Show(nullptr, QStringLiteral("Zoptra"),
                       QStringLiteral("Are you sure you want to restore factory settings?"),
                       MsgIcon::Question);
        EXPECT_TRUE(*pressed);
        EXPECT_EQ(answer, MsgAnswer::No) << "key " << key;
    }
}

}  // namespace
}  // namespace zoptra::testing

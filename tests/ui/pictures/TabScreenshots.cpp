// Draws the picture management tab and the display test tab offscreen into PNG files, for the
// documentation: zoptra-tabs-screenshot <folder>.

#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <cstdio>

#include "tests/ui/tabs/TabFakes.h"
#include "ui/pictures/PictureTab.h"
#include "ui/testtab/TestTab.h"

namespace {

// Answers "+" with a gradient that names its slot, as a converted photo would fill it.
class ScreenshotContext : public zoptra::testing::FakeContext {
  public:
    bool ShowImageConvert(int pictureNo, QImage& bitmap) override {
        QPainter painter(&bitmap);
        QLinearGradient gradient(0, 0, bitmap.width(), bitmap.height());
        gradient.setColorAt(0, QColor::fromHsv((pictureNo * 47) % 360, 160, 230));
        gradient.setColorAt(1, QColor::fromHsv((pictureNo * 47 + 120) % 360, 200, 120));
        painter.fillRect(bitmap.rect(), gradient);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(bitmap.height() / 4);
        painter.setFont(font);
        painter.drawText(bitmap.rect(), Qt::AlignCenter, QStringLiteral("Slot %1").arg(pictureNo));
        return true;
    }
};

bool Save(QWidget& widget, const QString& file) {
    widget.resize(widget.minimumSizeHint().expandedTo(QSize(840, 480)));
    widget.show();
    QApplication::processEvents();
    if (!widget.grab().save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zoptra-tabs-screenshot <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    ScreenshotContext context;
    context.modelRow = 5;
    zoptra::testing::RecordingCommands commands;

    zoptra::PictureTab pictures(context, commands);
    pictures.SetGuestSlotVisible(true);
    for (int plus : {22, 2, 4, 10, 28}) {  // start logo, pictures 1, 2, 5, guest picture
        pictures.findChild<QPushButton*>(QStringLiteral("Button%1").arg(plus))->click();
    }
    pictures.ApplyPlaySettings(0x0013, 30, 5);
    pictures.SetSlotProgressMax(100);
    pictures.ShowSlotProgress(77);
    pictures.SetSlotProgress(40);

    zoptra::TestTab test(context, commands);
    test.SetQrOverPictureVisible(true);

    const bool ok = Save(pictures, folder.filePath(QStringLiteral("picture-tab.png"))) &&
                    Save(test, folder.filePath(QStringLiteral("test-tab.png")));
    return ok ? 0 : 1;
}

// Renders the image conversion dialog with a generated photo-like picture into a PNG file:
//   zoptra-imageconvert-shot OUTPUT.png
// Runs without a display (the offscreen platform is chosen when none is set).

#include <cstdio>

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTemporaryDir>

#include "ui/imageconvert/ImageConvert.h"

namespace {

// A landscape: sky, sun, two rows of hills, a lake, a grid of windows on a house.
QImage TestPicture() {
    QImage picture(1600, 900, QImage::Format_RGB888);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 600);
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(250, 190, 120));
    p.fillRect(picture.rect(), sky);
    QRadialGradient sun(1180, 260, 110);
    sun.setColorAt(0, QColor(255, 250, 210));
    sun.setColorAt(1, QColor(255, 170, 60, 0));
    p.setBrush(sun);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(1180, 260), 110, 110);
    QPainterPath far;
    far.moveTo(0, 560);
    far.cubicTo(300, 380, 600, 520, 900, 430);
    far.cubicTo(1150, 360, 1400, 500, 1600, 420);
    far.lineTo(1600, 900);
    far.lineTo(0, 900);
    p.fillPath(far, QColor(70, 110, 90));
    QPainterPath near;
    near.moveTo(0, 680);
    near.cubicTo(400, 560, 800, 700, 1600, 600);
    near.lineTo(1600, 900);
    near.lineTo(0, 900);
    p.fillPath(near, QColor(40, 120, 50));
    p.fillRect(QRect(0, 780, 1600, 120), QColor(50, 110, 160));
    p.fillRect(QRect(260, 560, 260, 180), QColor(200, 180, 150));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            p.fillRect(QRect(285 + 80 * col, 590 + 70 * row, 50, 40), QColor(250, 230, 120));
        }
    }
    p.end();
    return picture;
}

class ShotHost : public zoptra::ImageConvertHost {
  public:
    explicit ShotHost(QString picture) : picture_(std::move(picture)) {}
    void ShowError(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    QString ChooseOpenPicture(const QString&) override { return picture_; }
    QString ChooseSavePicture(const QString&, const QString&) override { return {}; }

  private:
    QString picture_;
};

void SendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
    const QPointF global = widget->mapToGlobal(QPointF(local));
    QMouseEvent event(type, QPointF(local), global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString pictureFile = dir.filePath("landscape.png");
    if (!TestPicture().save(pictureFile)) {
        std::fprintf(stderr, "cannot write the test picture\n");
        return 1;
    }
    ShotHost host(pictureFile);
    zoptra::TfrmImageConvert dialog(host, 76, QSize(800, 480));
    dialog.show();
    dialog.actOpen()->trigger();
    // Drag the frame 40 pixels to the right (it stops at the preview's edge), then hover it
    // so that its marks show.
    QWidget* frame = dialog.findChild<QWidget*>("Image2");
    SendMouse(frame, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    SendMouse(frame, QEvent::MouseMove, QPoint(140, 100), Qt::LeftButton);
    SendMouse(frame, QEvent::MouseButtonRelease, QPoint(140, 100), Qt::NoButton);
    SendMouse(frame, QEvent::MouseMove, QPoint(150, 120), Qt::NoButton);
    QApplication::processEvents();
    if (!dialog.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

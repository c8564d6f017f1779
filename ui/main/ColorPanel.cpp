#include "ui/main/ColorPanel.h"

#include <QMouseEvent>
#include <QPainter>

namespace zoptra {

QColor ColourToQColor(std::int32_t colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

std::int32_t QColorToColour(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

ColorPanel::ColorPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setCursor(Qt::PointingHandCursor);
}

void ColorPanel::SetColour(std::int32_t colour) {
    colour_ = colour & 0x00FFFFFF;
    update();
}

void ColorPanel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit pressed();
}

void ColorPanel::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(contentsRect(), ColourToQColor(colour_));
    }
    QFrame::paintEvent(event);
}

}  // namespace zoptra

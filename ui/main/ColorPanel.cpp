#include "ui/main/ColorPanel.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/Colour.h"

namespace zoptra {

QColor ColourToQColor(std::int32_t colour) {
    const ColourChannels c = ChannelsOfColour(colour);
    return QColor(c.red, c.green, c.blue);
}

std::int32_t QColorToColour(const QColor& color) {
    return ColourOfChannels({static_cast<std::uint8_t>(color.red()),
                             static_cast<std::uint8_t>(color.green()),
                             static_cast<std::uint8_t>(color.blue())});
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

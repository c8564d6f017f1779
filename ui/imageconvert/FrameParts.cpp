#include "ui/imageconvert/FrameParts.h"

#include <QPainter>

#include "imaging/CropLayout.h"
#include "ui/pixels/QtPixels.h"

namespace zoptra {

SelectMarksBox::SelectMarksBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SelectMarksBox::SetMarksVisible(bool visible) {
    if (visible != marksVisible_) {
        marksVisible_ = visible;
        update();
    }
}

void SelectMarksBox::paintEvent(QPaintEvent*) {
    if (!marksVisible_) {
        return;
    }
    QPainter painter(this);
    for (const PixelRect& mark : CropLayout::SelectMarks(ToPixelSize(size()))) {
        painter.fillRect(ToQRect(mark), Qt::red);
    }
}

MaskShape::MaskShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MaskShape::paintEvent(QPaintEvent*) {
    // Screen AND colour: the white interior leaves the picture as it is, so only the border
    // needs drawing; on it the picture keeps its red part.
    QPainter painter(this);
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    const int w = width();
    const int h = height();
    const int p = kPenWidth;
    for (const QRect& edge :
         {QRect(0, 0, w, p), QRect(0, h - p, w, p), QRect(0, 0, p, h), QRect(w - p, 0, p, h)}) {
        painter.fillRect(edge, QColor(255, 0, 0));
    }
}

}  // namespace zoptra

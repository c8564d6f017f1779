// Geometry of the image conversion dialog.

#include "imaging/CropLayout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zoptra {

CropLayout::CropLayout(QSize panel, QSize target) : panel_(panel), target_(target) {
    image_ = QRect(CentreIn(panel_, target_), target_);
    select_ = QRect(CentreIn(panel_, target_), target_);
}

QSize CropLayout::PreviewSize(QSize target, QSize picture) {
    const int w = picture.width();
    const int h = picture.height();
    if (w <= 0 || h <= 0) {
        return target;
    }
    if (w <= target.width() && h <= target.height()) {
        return target;
    }
    // The current rounding mode is the default, to nearest with halves to even; nearbyint
    // follows it.
    const double ratio = double(w) / double(h);
    for (int k = 0;; ++k) {
        const int wk = w - k;
        const int hk = int(std::nearbyint(double(h) + double(wk - w) / ratio));
        if (target.width() >= wk || hk <= target.height()) {
            return QSize(wk, hk);
        }
    }
}

QPoint CropLayout::CentreIn(QSize outer, QSize inner) {
    // C++ integer division rounds toward zero, also for a control larger than its panel.
    return QPoint((outer.width() - inner.width()) / 2, (outer.height() - inner.height()) / 2);
}

QRect CropLayout::KeepSelectInImage(QRect s, QRect i) {
    if (s.top() + s.height() >= i.top() + i.height()) {
        s.moveTop(i.top() + i.height() - s.height());
    }
    if (i.top() >= s.top()) {
        s.moveTop(i.top());
    }
    if (s.left() + s.width() >= i.left() + i.width()) {
        s.moveLeft(i.left() + i.width() - s.width());
    }
    if (i.left() >= s.left()) {
        s.moveLeft(i.left());
    }
    return s;
}

std::array<QRect, 12> CropLayout::SelectMarks(QSize frame) {
    const int w = frame.width();
    const int h = frame.height();
    // Each mark as left, top, right, bottom with right and bottom exclusive.
    const auto box = [](int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); };
    return {
        box(0, 0, 10, 10),                     // top-left
        box(w - 10, 0, w, 10),                 // top-right
        box(0, h - 10, 10, h),                 // bottom-left
        box(w - 10, h - 10, w, h),             // bottom-right
        box(0, h / 2 - 5, 10, h / 2 + 5),      // left-middle
        box(w / 2 - 5, 0, w / 2 + 5, 10),      // top-middle
        box(w - 8, h / 2 - 5, w, h / 2 + 5),   // right-middle, 8 wide
        box(w / 2 - 5, h - 10, w / 2 + 5, h),  // bottom-middle
        box(0, 0, 4, h),                       // left bar
        box(0, 0, w, 4),                       // top bar
        box(w - 4, 0, w, h),                   // right bar
        box(0, h - 4, w, h),                   // bottom bar
    };
}

void CropLayout::Show() {
    image_ = QRect(CentreIn(panel_, target_), target_);
    select_ = QRect(CentreIn(panel_, target_), target_);
    KeepSelectInImage();
}

void CropLayout::OpenPicture(QSize picture) {
    const QSize preview = PreviewSize(target_, picture);
    image_ = QRect(CentreIn(panel_, preview), preview);
    select_ = QRect(CentreIn(panel_, target_), target_);
}

void CropLayout::Resize(QSize panel) {
    panel_ = panel;
    const QPoint moved = CentreIn(panel_, image_.size()) - image_.topLeft();
    image_.translate(moved);
    select_.translate(moved);
}

void CropLayout::MoveSelect(QPoint topLeft) {
    select_.moveTopLeft(topLeft);
}

void CropLayout::KeepSelectInImage() {
    select_ = KeepSelectInImage(select_, image_);
}

QRect CropLayout::PictureRectInResult() const {
    return QRect(image_.topLeft() - select_.topLeft(), image_.size());
}

void DrawStretched(QImage& dest, QRect rect, const QImage& source) {
    if (source.isNull() || rect.isEmpty() || dest.format() != QImage::Format_RGB888) {
        return;
    }
    const QImage src = source.convertToFormat(QImage::Format_RGB888);
    const QRect visible = rect.intersected(dest.rect());
    if (visible.isEmpty()) {
        return;
    }
    // Destination pixel d of the rectangle samples source pixel floor((d + 1/2) * n / m):
    // the source pixel under the centre of the destination pixel.
    const auto sample = [](int d, int m, int n) {
        return int((std::int64_t(2 * d + 1) * n) / (std::int64_t(2) * m));
    };
    std::vector<int> columns(std::size_t(visible.width()));
    for (int x = 0; x < visible.width(); ++x) {
        columns[std::size_t(x)] =
            sample(visible.left() + x - rect.left(), rect.width(), src.width());
    }
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const uchar* from = src.constScanLine(sample(y - rect.top(), rect.height(), src.height()));
        uchar* to = dest.scanLine(y) + std::ptrdiff_t{3} * visible.left();
        for (int x = 0; x < visible.width(); ++x, to += 3) {
            const uchar* p = from + std::ptrdiff_t{3} * columns[std::size_t(x)];
            to[0] = p[0];
            to[1] = p[1];
            to[2] = p[2];
        }
    }
}

QImage RenderSelection(const QImage& picture, const CropLayout& layout) {
    QImage result(layout.Target(), QImage::Format_RGB888);
    result.fill(Qt::white);
    DrawStretched(result, layout.PictureRectInResult(), picture);
    return result;
}

QImage RenderConfirmedAtOnce(const QImage& picture, QSize target) {
    CropLayout layout(kImageDialogArea, target);
    layout.Show();
    const QImage source = picture.convertToFormat(QImage::Format_RGB888);
    layout.OpenPicture(source.size());
    return RenderSelection(source, layout);
}

}  // namespace zoptra

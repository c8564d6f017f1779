// Geometry of the image conversion dialog.

#include "imaging/CropLayout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zoptra {

CropLayout::CropLayout(PixelSize panel, PixelSize target) : panel_(panel), target_(target) {
    image_ = PixelRect(CentreIn(panel_, target_), target_);
    select_ = PixelRect(CentreIn(panel_, target_), target_);
}

PixelSize CropLayout::PreviewSize(PixelSize target, PixelSize picture) {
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
            return PixelSize(wk, hk);
        }
    }
}

PixelPoint CropLayout::CentreIn(PixelSize outer, PixelSize inner) {
    // C++ integer division rounds toward zero, also for a control larger than its panel.
    return PixelPoint((outer.width() - inner.width()) / 2, (outer.height() - inner.height()) / 2);
}

PixelRect CropLayout::KeepSelectInImage(PixelRect s, PixelRect i) {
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

std::array<PixelRect, 12> CropLayout::SelectMarks(PixelSize frame) {
    const int w = frame.width();
    const int h = frame.height();
    // Each mark as left, top, right, bottom with right and bottom exclusive.
    const auto box = [](int l, int t, int r, int b) { return PixelRect(l, t, r - l, b - t); };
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
    image_ = PixelRect(CentreIn(panel_, target_), target_);
    select_ = PixelRect(CentreIn(panel_, target_), target_);
    KeepSelectInImage();
}

void CropLayout::OpenPicture(PixelSize picture) {
    const PixelSize preview = PreviewSize(target_, picture);
    image_ = PixelRect(CentreIn(panel_, preview), preview);
    select_ = PixelRect(CentreIn(panel_, target_), target_);
}

void CropLayout::Resize(PixelSize panel) {
    panel_ = panel;
    const PixelPoint moved = CentreIn(panel_, image_.size()) - image_.topLeft();
    image_.translate(moved);
    select_.translate(moved);
}

void CropLayout::MoveSelect(PixelPoint topLeft) {
    select_.moveTopLeft(topLeft);
}

void CropLayout::KeepSelectInImage() {
    select_ = KeepSelectInImage(select_, image_);
}

PixelRect CropLayout::PictureRectInResult() const {
    return PixelRect(image_.topLeft() - select_.topLeft(), image_.size());
}

void DrawStretched(Pixels& dest, PixelRect rect, const Pixels& source) {
    if (source.IsNull() || rect.isEmpty()) {
        return;
    }
    const PixelRect visible = rect.intersected(PixelRect(0, 0, dest.width, dest.height));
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
            sample(visible.left() + x - rect.left(), rect.width(), source.width);
    }
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const std::uint32_t* from =
            source.Row(sample(y - rect.top(), rect.height(), source.height));
        std::uint32_t* to = dest.Row(y) + visible.left();
        for (int x = 0; x < visible.width(); ++x) {
            to[x] = from[columns[std::size_t(x)]] | kOpaqueBlack;
        }
    }
}

Pixels RenderSelection(const Pixels& picture, const CropLayout& layout) {
    Pixels result(layout.Target().width(), layout.Target().height(), kOpaqueWhite);
    DrawStretched(result, layout.PictureRectInResult(), picture);
    return result;
}

Pixels RenderConfirmedAtOnce(const Pixels& picture, PixelSize target) {
    CropLayout layout(kImageDialogArea, target);
    layout.Show();
    layout.OpenPicture(PixelSize(picture.width, picture.height));
    return RenderSelection(picture, layout);
}

}  // namespace zoptra

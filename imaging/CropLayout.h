#pragma once
// The geometry of the image conversion dialog, without widgets: the preview's size and place,
// the selection frame of exactly the target size, the corrections that keep the frame on the
// preview, the twelve frame marks, and where the picture lands in the result.

#include <array>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace zoptra {

// The image dialog's client area, which the preview and the frame are centred in.
inline constexpr QSize kImageDialogArea(884, 662);

class CropLayout {
  public:
    // panel: the area the preview and the frame are centred in (884 x 662 in the dialog).
    // target: the slot size, which is also the frame's size.
    CropLayout(QSize panel, QSize target);

    // The preview size for a picture. A picture larger than the target in either direction is
    // shrunk one column at a time, its height following the aspect ratio (nearest, halves to
    // even), until the width fits or the height fits; one that fits already is shown at full
    // size in that case. A picture that fits in both directions fills the target box.
    static QSize PreviewSize(QSize target, QSize picture);

    // (outer - inner) / 2 in each direction, rounded toward zero.
    static QPoint CentreIn(QSize outer, QSize inner);

    // The four corrections in order: bottom, top, right, left. A frame larger than the image in
    // one direction ends aligned with the image's top or left edge.
    static QRect KeepSelectInImage(QRect select, QRect image);

    // The twelve red marks of a frame of the given size, each left, top, width, height.
    static std::array<QRect, 12> SelectMarks(QSize frame);

    // When the dialog is shown: the preview box of the target size, centred, then the frame
    // centred and kept on it.
    void Show();

    // A picture was opened: the preview takes its size, preview and frame are centred again.
    // The frame is not corrected here.
    void OpenPicture(QSize picture);

    // The area grew or shrank (the dialog was resized): the preview is centred in the new area
    // and the frame moves with it, so the part of the picture under the frame stays the same.
    void Resize(QSize panel);

    // The frame follows the mouse while it is dragged, anywhere.
    void MoveSelect(QPoint topLeft);

    // The drag ended: KeepSelectInImage.
    void KeepSelectInImage();

    QRect Image() const { return image_; }
    QRect Select() const { return select_; }
    QSize Target() const { return target_; }

    // Where the whole preview lies in the result bitmap: the image's place relative to the
    // frame, at the preview's size.
    QRect PictureRectInResult() const;

  private:
    QSize panel_;
    QSize target_;
    QRect image_;
    QRect select_;
};

// Copies source, stretched by whole pixels (nearest pixel, no averaging), into rect of dest,
// clipped to dest. Pixels of dest outside rect keep their content. dest must be Format_RGB888.
void DrawStretched(QImage& dest, QRect rect, const QImage& source);

// The target-size bitmap (24 bits per pixel, white where the picture does not reach) holding
// the part of picture, stretched to the preview, that lies under the frame.
QImage RenderSelection(const QImage& picture, const CropLayout& layout);

// What the dialog gives when the operator opens picture and confirms at once, without moving
// the frame: the layout of kImageDialogArea shown, the picture (as 24 bits) opened, the
// selection rendered. The picture ends up scaled to cover the target, its centre taken.
QImage RenderConfirmedAtOnce(const QImage& picture, QSize target);

}  // namespace zoptra

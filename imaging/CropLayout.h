#pragma once
// The geometry of the image conversion dialog, without widgets: the preview's size and place,
// the selection frame of exactly the target size, the corrections that keep the frame on the
// preview, the twelve frame marks, and where the picture lands in the result.

#include <array>

#include "imaging/Geometry.h"
#include "imaging/Pixels.h"

namespace zoptra {

// The image dialog's client area, which the preview and the frame are centred in.
inline constexpr PixelSize kImageDialogArea(884, 662);

class CropLayout {
  public:
    // panel: the area the preview and the frame are centred in (884 x 662 in the dialog).
    // target: the slot size, which is also the frame's size.
    CropLayout(PixelSize panel, PixelSize target);

    // The preview size for a picture. A picture larger than the target in either direction is
    // shrunk one column at a time, its height following the aspect ratio (nearest, halves to
    // even), until the width fits or the height fits; one that fits already is shown at full
    // size in that case. A picture that fits in both directions fills the target box.
    static PixelSize PreviewSize(PixelSize target, PixelSize picture);

    // (outer - inner) / 2 in each direction, rounded toward zero.
    static PixelPoint CentreIn(PixelSize outer, PixelSize inner);

    // The four corrections in order: bottom, top, right, left. A frame larger than the image in
    // one direction ends aligned with the image's top or left edge.
    static PixelRect KeepSelectInImage(PixelRect select, PixelRect image);

    // The twelve red marks of a frame of the given size, each left, top, width, height.
    static std::array<PixelRect, 12> SelectMarks(PixelSize frame);

    // When the dialog is shown: the preview box of the target size, centred, then the frame
    // centred and kept on it.
    void Show();

    // A picture was opened: the preview takes its size, preview and frame are centred again.
    // The frame is not corrected here.
    void OpenPicture(PixelSize picture);

    // The area grew or shrank (the dialog was resized): the preview is centred in the new area
    // and the frame moves with it, so the part of the picture under the frame stays the same.
    void Resize(PixelSize panel);

    // The frame follows the mouse while it is dragged, anywhere.
    void MoveSelect(PixelPoint topLeft);

    // The drag ended: KeepSelectInImage.
    void KeepSelectInImage();

    PixelRect Image() const { return image_; }
    PixelRect Select() const { return select_; }
    PixelSize Target() const { return target_; }

    // Where the whole preview lies in the result bitmap: the image's place relative to the
    // frame, at the preview's size.
    PixelRect PictureRectInResult() const;

  private:
    PixelSize panel_;
    PixelSize target_;
    PixelRect image_;
    PixelRect select_;
};

// Copies source, stretched by whole pixels (nearest pixel, no averaging), into rect of dest,
// clipped to dest, as opaque pixels (the source's alpha is dropped, its colour kept). Pixels of
// dest outside rect keep their content.
void DrawStretched(Pixels& dest, PixelRect rect, const Pixels& source);

// The target-size bitmap (opaque, white where the picture does not reach) holding
// the part of picture, stretched to the preview, that lies under the frame.
Pixels RenderSelection(const Pixels& picture, const CropLayout& layout);

// What the dialog gives when the operator opens picture and confirms at once, without moving
// the frame: the layout of kImageDialogArea shown, the picture opened, the
// selection rendered. The picture ends up scaled to cover the target, its centre taken.
Pixels RenderConfirmedAtOnce(const Pixels& picture, PixelSize target);

}  // namespace zoptra

#include "app/cli/CliPicture.h"

#include "core/Utf.h"
#include "imaging/CropLayout.h"
#include "imaging/PictureDecode.h"

namespace zoptra::cli {

namespace {

// The dialog's client area, which the preview and the frame are centred in.
const QSize kDialogArea(884, 662);

}  // namespace

Result<QImage> LoadPicture(const std::string& file) {
    const std::u16string name = Utf8ToUtf16(file);
    if (PictureFormatOf(name, ExtensionMatch::AnyCase) == PictureFormat::None) {
        return Result<QImage>::Fail(u"Unsupported picture type (use .png, .jpg or .bmp): " + name);
    }
    return DecodePictureFile(name, ExtensionMatch::AnyCase);
}

QImage FitPictureToSlot(const QImage& picture, QSize slotSize) {
    CropLayout layout(kDialogArea, slotSize);
    layout.Show();
    const QImage source = picture.convertToFormat(QImage::Format_RGB888);
    layout.OpenPicture(source.size());
    return RenderSelection(source, layout).convertToFormat(QImage::Format_RGB888);
}

}  // namespace zoptra::cli

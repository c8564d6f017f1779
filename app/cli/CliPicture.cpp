#include "app/cli/CliPicture.h"

#include "core/Utf.h"
#include "imaging/PictureDecode.h"

namespace zoptra::cli {

Result<QImage> LoadPicture(const std::string& file) {
    const std::u16string name = Utf8ToUtf16(file);
    if (PictureFormatOf(name, ExtensionMatch::AnyCase) == PictureFormat::None) {
        return Result<QImage>::Fail(u"Unsupported picture type (use .png, .jpg or .bmp): " + name);
    }
    return DecodePictureFile(name, ExtensionMatch::AnyCase);
}

}  // namespace zoptra::cli

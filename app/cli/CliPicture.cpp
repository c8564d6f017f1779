#include "app/cli/CliPicture.h"

#include "core/Utf.h"
#include "imaging/PictureDecode.h"

namespace zoptra::cli {

Result<Pixels> LoadPicture(const std::string& file) {
    const std::u16string name = Utf8ToUtf16(file);
    if (PictureFormatOf(name, ExtensionMatch::AnyCase) == PictureFormat::None) {
        return Result<Pixels>::Fail(u"Unsupported picture type (use .png, .jpg or .bmp): " + name);
    }
    return DecodePictureFile(name, ExtensionMatch::AnyCase);
}

}  // namespace zoptra::cli

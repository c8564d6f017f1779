// Pictures from outside: any file bytes decoded as PNG, JPEG or BMP, turned into the payloads
// of a picture slot (RGB565 pixels and JPEG data) and into the one-bit bitmap of a QR picture.
// Decoding stays within its limits, and every payload has the length the display expects.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "imaging/PictureBytes.h"
#include "imaging/PictureDecode.h"
#include "imaging/PictureHeaders.h"
#include "tests/fuzz/FuzzSupport.h"

namespace zoptra::fuzz {
namespace {

struct Size {
    int width;
    int height;
};
// Slot pictures of both panels, the wide header picture and the QR area.
constexpr Size kSlotSizes[] = {{130, 80}, {274, 80}, {480, 272}, {800, 480}, {192, 192}};

std::u16string TempPicture(const std::string& bytes, const char* extension) {
    const std::filesystem::path& folder = FuzzTempFolder();
    const std::filesystem::path file = folder / (std::string("picture") + extension);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.u16string();
}

}  // namespace
}  // namespace zoptra::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zoptra;
    using namespace zoptra::fuzz;
    EnsureApplication();
    Input in(data, size);
    const std::uint8_t choice = in.Byte();
    static constexpr PictureFormat kFormats[] = {PictureFormat::Png, PictureFormat::Jpeg,
                                                 PictureFormat::Bmp};
    static constexpr const char* kExtensions[] = {".png", ".jpg", ".bmp"};
    const int which = choice % 3;
    const Size slot = kSlotSizes[(choice / 3) % 5];
    const std::string bytes = in.Rest();

    (void)PictureLooksComplete(bytes, kFormats[which]);
    const std::optional<PixelSize> claimed = ClaimedPictureSize(bytes, kFormats[which]);
    const Result<Pixels> picture = DecodePicture(bytes, kFormats[which]);
    if (picture.ok()) {
        const Pixels& image = *picture;
        Require(!image.IsNull(), "a decoded picture has pixels");
        Require(image.argb.size() == std::size_t(image.width) * std::size_t(image.height),
                "a decoded picture holds every pixel");
        Require(image.width <= kMaxPictureSide && image.height <= kMaxPictureSide &&
                    std::int64_t(image.width) * image.height <= kMaxPicturePixels,
                "a decoded picture keeps within the limits");
        Require(claimed.has_value(), "a decoded picture had a readable header");
        const std::string rgb = BitmapToRgb565(image, slot.width, slot.height);
        Require(rgb.size() == std::size_t(2 * slot.width * slot.height),
                "RGB565 data is two bytes a pixel of the slot");
        if (std::int64_t(image.width) * image.height <= 1'000'000) {
            const std::string jpeg = BitmapToJpeg(image, slot.width, slot.height, choice & 0x80);
            Require(jpeg.size() > 4 && jpeg.compare(0, 2, "\xFF\xD8") == 0,
                    "JPEG data begins with its start marker");
        }
    } else {
        Require(!picture.error().empty(), "a refused picture says why");
    }

    std::u16string why;
    const std::string mono =
        PictureToMonoBitmap(TempPicture(bytes, kExtensions[which]), 192, 192, &why);
    Require(mono.empty() || mono.size() == 192 * 192 / 8, "a QR bitmap is 4608 bytes or nothing");
    Require(!mono.empty() || !why.empty(), "no QR bitmap comes with a reason");
    return 0;
}

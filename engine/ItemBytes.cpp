#include "engine/ItemBytes.h"

#include <optional>
#include <string_view>

#include "core/Utf.h"
#include "engine/DownloadState.h"
#include "engine/EngineHost.h"
#include "engine/QueueRules.h"
#include "imaging/ByteStreams.h"
#include "imaging/PictureBytes.h"
#include "protocol/DisplayModels.h"
#include "resources/BuiltinResources.h"
#include "resources/DownloadPositions.h"
#include "resources/ResourceNames.h"
#include "resources/SlotSizes.h"

namespace zoptra {
namespace {

std::string ResourceBytes(int pos, int modelRow) {
    if (modelRow < 0 || modelRow >= kDisplayModelCount) {
        return {};
    }
    const std::string name = ItemResourceName(ItemRowOfPos(pos), modelRow,
                                              DisplayModels[static_cast<std::size_t>(modelRow)]);
    if (name.empty()) {
        return {};
    }
    const std::optional<std::string_view> bytes = BuiltinResourceBytes(name);
    return bytes ? std::string(*bytes) : std::string();
}

std::string PictureBytes(const ItemRequest& request, EngineHost& host) {
    const SlotSize size = SlotPictureSize(SlotOfPos(request.pos), request.modelRow);
    if (!size.Offered()) {
        return {};
    }
    const std::optional<Pixels> picture = host.SlotPicture(SlotOfPos(request.pos));
    if (!picture || picture->IsNull()) {
        return {};
    }
    // A picture made for another model's slot would be cut or stretched by the conversion.
    if (picture->width != size.width || picture->height != size.height) {
        host.ShowLogOnRichEdit(WrongSizeLine(ItemName(request.pos), picture->width, picture->height,
                                             size.width, size.height),
                               true);
        return {};
    }
    // A picture row sent on its own from the service tab takes the form of the picture job:
    // nothing else would give the display a picture it can show.
    if (ModelStoresFilesByName(request.modelRow) || request.pos == kLastPicturePos) {
        return BitmapToJpeg(*picture, size.width, size.height, false);
    }
    return BitmapToRgb565(*picture, size.width, size.height);
}

}  // namespace

std::string ProduceItemBytes(const ItemRequest& request, EngineHost& host) {
    if (IsPicturePos(request.pos)) {
        return PictureBytes(request, host);
    }
    if (request.pos < kFirstFontPos || request.pos > kFirmwarePos) {
        return {};
    }
    if (request.fromResources) {
        return ResourceBytes(request.pos, request.modelRow);
    }
    Result<std::string> file = ReadFileLimited(Utf8ToUtf16(host.ChosenFile()),
                                               static_cast<std::int64_t>(kMaxItemFileBytes));
    return file ? std::move(file).value() : std::string();
}

}  // namespace zoptra

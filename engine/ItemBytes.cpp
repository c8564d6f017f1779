#include "engine/ItemBytes.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/DownloadState.h"
#include "engine/EngineHost.h"
#include "engine/ModelRows.h"
#include "engine/QueueRules.h"
#include "imaging/PictureBytes.h"
#include "resources/BuiltinResources.h"
#include "resources/ResourceNames.h"

namespace zoptra {
namespace {

std::string ResourceBytes(int pos, int modelRow) {
    if (!IsModelRow(modelRow)) {
        return {};
    }
    const std::string name = ItemResourceName(pos - 1, modelRow, ModelName(modelRow));
    if (name.empty()) {
        return {};
    }
    const std::optional<std::string_view> bytes = BuiltinResourceBytes(name);
    return bytes ? std::string(*bytes) : std::string();
}

std::string PictureBytes(const ItemRequest& request, EngineHost& host) {
    const PictureSize size = PictureSizeOf(request.pos, request.modelRow);
    if (size.width == 0) {
        return {};
    }
    const std::optional<QImage> picture = host.SlotPicture(request.pos - 4);
    if (!picture || picture->isNull()) {
        return {};
    }
    // PictureMode 0 (a picture row sent from the service tab before any picture job) takes the
    // same form as mode 1: nothing else would give the display a picture it can show.
    if (StoresFilesByName(request.modelRow) || request.pos == kLastPicturePos) {
        return BitmapToJpeg(*picture, size.width, size.height, false);
    }
    return BitmapToRgb565(*picture, size.width, size.height);
}

}  // namespace

std::string ReadFileToString(const std::string& path, std::size_t maxBytes) {
    std::error_code error;
    const std::filesystem::path file(path);
    if (path.empty() || !std::filesystem::is_regular_file(file, error)) {
        return {};
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > maxBytes) {
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {};
    }
    std::string data(static_cast<std::size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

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
    return ReadFileToString(host.ChosenFile(), kMaxItemFileBytes);
}

}  // namespace zoptra

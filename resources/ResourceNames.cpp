#include "resources/ResourceNames.h"
#include "resources/DownloadPositions.h"

#include "resources/DownloadItems.h"

namespace zoptra {

namespace {

constexpr std::size_t kFirmwareNameLength = 7;

}  // namespace

bool IsLargePanelModel(int modelRow) {
    return modelRow >= 2 && modelRow < kDisplayModelCount;
}

std::string FontResourceName(int itemRow, int modelRow) {
    if (!IsFontItemRow(itemRow) || modelRow < 0 || modelRow >= kDisplayModelCount) {
        return {};
    }
    std::string name(DownloadItems[static_cast<std::size_t>(itemRow)].Name);
    name += IsLargePanelModel(modelRow) ? "_800x480" : "_480x272";
    return name;
}

std::string FirmwareResourceName(std::string_view modelName) {
    std::string name;
    for (char c : modelName) {
        if (c != '-') {
            name += c;
        }
    }
    if (name.size() > kFirmwareNameLength) {
        name.resize(kFirmwareNameLength);
    }
    return name;
}

std::string FirmwareResourceName(std::u16string_view modelName) {
    // Model names are ASCII; anything else cannot name a built-in resource, so it becomes '?'.
    std::string narrow;
    for (char16_t c : modelName) {
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return FirmwareResourceName(std::string_view(narrow));
}

std::string PlaceholderResourceName(int slot) {
    if (slot < kFirstSlot || slot > kLastSlot) {
        return {};
    }
    return "img" + std::to_string(slot);
}

std::string ItemResourceName(int itemRow, int modelRow, std::string_view modelName) {
    if (IsFontItemRow(itemRow)) {
        return FontResourceName(itemRow, modelRow);
    }
    if (itemRow == kBig5GbkItemRow) {
        return std::string(kBig5GbkResourceName);
    }
    if (itemRow == kFirmwareItemRow) {
        return FirmwareResourceName(modelName);
    }
    return {};
}

}  // namespace zoptra

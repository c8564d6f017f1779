#include "engine/QueueRules.h"

#include "core/Utf.h"
#include "engine/DownloadState.h"
#include "protocol/DisplayModels.h"
#include "resources/DownloadItems.h"
#include "resources/DownloadPositions.h"

namespace zoptra {
namespace {

const TDownloadItem* ItemAt(int pos) {
    const int row = ItemRowOfPos(pos);
    if (row < 0 || row >= kDownloadItemCount) {
        return nullptr;
    }
    return &DownloadItems[static_cast<std::size_t>(row)];
}

std::u16string ToText(std::string_view bytes) {
    return Latin1ToText(bytes);
}

}  // namespace

ItemFlow ChooseFlow(int modelRow, int pos) {
    if (modelRow == 2 && pos == kFirmwarePos) {
        return ItemFlow::Firmware;
    }
    if (ModelStoresFilesByName(modelRow)) {
        return ItemFlow::MakeFile;
    }
    return ItemFlow::DownloadService;
}

bool IsNotSupported(int modelRow, int pos) {
    const TDownloadItem* item = ItemAt(pos);
    return item != nullptr && !ModelStoresFilesByName(modelRow) &&
           item->FlashAddress == kNoFlashAddress;
}

std::string_view ItemName(int pos) {
    const TDownloadItem* item = ItemAt(pos);
    return item ? item->Name : std::string_view();
}

std::string_view ItemAddressHex(int pos) {
    const TDownloadItem* item = ItemAt(pos);
    if (item == nullptr || item->FlashAddress.size() < 2) {
        return {};
    }
    return item->FlashAddress.substr(2);
}

std::string_view ItemFileName(int pos) {
    const TDownloadItem* item = ItemAt(pos);
    return item ? item->FileName : std::string_view();
}

std::string_view BlockOf(std::string_view data, std::uint32_t block) {
    const std::uint64_t start = static_cast<std::uint64_t>(block) * 256u;
    if (start >= data.size()) {
        return {};
    }
    return data.substr(static_cast<std::size_t>(start), 256);
}

std::u16string SucceedLine(std::string_view name) {
    return ToText(name) + u" [Succeed]";
}

std::u16string CrcFailedLine(std::string_view name) {
    return ToText(name) + u" [Failed]:CRC check error";
}

std::u16string NotSupportedLine(std::string_view name) {
    return ToText(name) + u" [Failed]:not suport";
}

std::u16string WrongSizeLine(std::string_view name, int width, int height, int slotWidth,
                             int slotHeight) {
    return ToText(name) + u" [Failed]:the picture is " + ToText(std::to_string(width)) + u"*" +
           ToText(std::to_string(height)) + u", this display takes " +
           ToText(std::to_string(slotWidth)) + u"*" + ToText(std::to_string(slotHeight));
}

std::u16string DoneText(int succeeded, int failed) {
    return u"Done! [Succeed " + ToText(std::to_string(succeeded)) + u" / Failed " +
           ToText(std::to_string(failed)) + u"]";
}

std::u16string BrokenOffLine(int notSent) {
    return u"Job broken off: " + ToText(std::to_string(notSent)) +
           (notSent == 1 ? u" item not sent" : u" items not sent");
}

std::u16string CountText(int count, int total) {
    return ToText(std::to_string(count)) + u" of  " + ToText(std::to_string(total));
}

std::u16string DownloadStepText(std::string_view name) {
    return u"Download " + ToText(name);
}

}  // namespace zoptra

#include "resources/SlotSizes.h"

#include "protocol/DisplayModels.h"

namespace zoptra {

SlotSize SlotPictureSize(int tag, int modelRow) {
    if (modelRow < 0 || modelRow >= kDisplayModelCount) {
        return {};
    }
    const bool small = ModelHasSmallPanel(modelRow);
    switch (tag) {
        case 74:
            return small ? SlotSize{120, 40} : SlotSize{240, 80};
        case 75:
            return small ? SlotSize{360, 40} : SlotSize{560, 80};
        case 86:
            return ModelStoresFilesByName(modelRow) ? SlotSize{800, 360} : SlotSize{};
        default:
            break;
    }
    if (tag == 73 || (tag >= 76 && tag <= 85)) {
        return small ? SlotSize{480, 272} : SlotSize{800, 480};
    }
    return {};
}

}  // namespace zoptra

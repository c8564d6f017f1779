#include "engine/ModelRows.h"

#include "protocol/DisplayModels.h"

namespace zoptra {

bool IsModelRow(int modelRow) {
    return modelRow >= 0 && modelRow < kDisplayModelCount;
}

std::string_view ModelName(int modelRow) {
    return IsModelRow(modelRow) ? DisplayModels[static_cast<std::size_t>(modelRow)]
                                : std::string_view();
}

bool StoresFilesByName(int modelRow) {
    return ModelStoresFilesByName(modelRow);
}

bool HasSmallPanel(int modelRow) {
    return ModelHasSmallPanel(modelRow);
}

}  // namespace zoptra

#include "engine/DownloadState.h"

#include <algorithm>

namespace zoptra {

void SetDownListNull(DownloadState& state) {
    state.DownList.fill(false);
    state.DownList[kEndMarkPos] = true;
}

int GetDownListTrueTotal(const DownloadState& state) {
    return static_cast<int>(
        std::count(state.DownList.begin(), state.DownList.begin() + kEndMarkPos, true));
}

}  // namespace zoptra

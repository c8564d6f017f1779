#include <QSize>

#include "ui/pictures/PictureTab.h"

namespace zoptra {

namespace {

bool HasSmallPanel(int modelRow) {
    return modelRow == 0 || modelRow == 1;
}
bool StoresFilesByName(int modelRow) {
    return modelRow == 3 || modelRow == 5 || modelRow == 6;
}

}  // namespace

QSize SlotPictureSize(int tag, int modelRow) {
    if (modelRow < 0 || modelRow > 6) {
        return {};
    }
    const bool small = HasSmallPanel(modelRow);
    switch (tag) {
        case 73:
            return small ? QSize(480, 272) : QSize(800, 480);
        case 74:
            return small ? QSize(120, 40) : QSize(240, 80);
        case 75:
            return small ? QSize(360, 40) : QSize(560, 80);
        case 86:
            return StoresFilesByName(modelRow) ? QSize(800, 360) : QSize();
        default:
            break;
    }
    if (tag >= 76 && tag <= 85) {
        return small ? QSize(480, 272) : QSize(800, 480);
    }
    return {};
}

}  // namespace zoptra

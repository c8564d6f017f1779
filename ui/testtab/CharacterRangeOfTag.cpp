#include <string>

#include "protocol/CharacterRanges.h"
#include "ui/testtab/TestTab.h"

namespace zoptra {

std::string CharacterRangeOfTag(int tag) {
    if (tag >= 101 && tag <= 103) {
        return CharacterRangeBytes(0x20 * (tag - 100));  // 0x20, 0x40, 0x60
    }
    if (tag >= 201 && tag <= 204) {
        return CharacterRangeBytes(0x80 + 0x20 * (tag - 201));  // 0x80 ... 0xE0
    }
    return {};
}

}  // namespace zoptra

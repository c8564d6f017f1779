#include <string>

#include "ui/testtab/TestTab.h"

namespace zoptra {

namespace {

constexpr char kHome = 0x0B;  // cursor to the top-left position, so each half fills one line

void AppendHalf(std::string& out, int first) {
    for (int code = first; code < first + 16; ++code) {
        out.push_back(static_cast<char>(code));
    }
    out.append(4, ' ');
}

}  // namespace

std::string CharacterRangeBytes(int first) {
    if (first < 0x20 || first > 0xE0 || first % 0x20 != 0) {
        return {};
    }
    std::string out(1, kHome);
    AppendHalf(out, first);
    AppendHalf(out, first + 16);
    return out;
}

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

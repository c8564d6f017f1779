#include "protocol/CharacterRanges.h"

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

}  // namespace zoptra

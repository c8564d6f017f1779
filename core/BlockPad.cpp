#include "core/BlockPad.h"

namespace zoptra {

std::string PadBlock16(std::string_view data, bool keepAsIs) {
    std::string out(data);
    if (keepAsIs)
        return out;
    const std::size_t n = 16 - data.size() % 16;
    out.append(n, static_cast<char>(n));
    return out;
}

std::string UnpadBlock16(std::string_view data, bool keepAsIs) {
    if (keepAsIs || data.empty())
        return std::string(data);
    const std::size_t n = static_cast<unsigned char>(data.back());
    if (n >= data.size())
        return {};
    return std::string(data.substr(0, data.size() - n));
}

}  // namespace zoptra

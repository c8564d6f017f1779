#pragma once
// Wire bytes written out in tests as "02 07 16 01".

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

namespace zoptra::test {

inline std::string Hex(std::string_view spaced) {
    std::string out;
    std::istringstream in{std::string(spaced)};
    std::string pair;
    while (in >> pair)
        out.push_back(static_cast<char>(std::strtoul(pair.c_str(), nullptr, 16)));
    return out;
}

inline std::string Spaced(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty())
            out.push_back(' ');
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

}  // namespace zoptra::test

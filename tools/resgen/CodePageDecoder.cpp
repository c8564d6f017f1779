#include "tools/resgen/CodePageDecoder.h"

#include <array>

namespace zoptra::resgen {

IconvConverter::IconvConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

IconvConverter::~IconvConverter() {
    if (ok()) {
        iconv_close(cd_);
    }
}

bool IconvConverter::Convert(std::string_view in, std::string& out) {
    out.clear();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state for each sequence
    std::string input(in);
    char* inPtr = input.data();
    std::size_t inLeft = input.size();
    std::array<char, 64> buffer{};
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
        return false;
    }
    // Some pages (1258) hold a base letter back until they see whether a mark follows.
    if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
        return false;
    }
    out.assign(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
    return inLeft == 0;
}

CodePageDecoder::CodePageDecoder(const std::string& iconvName)
    : toUtf32_("UTF-32LE", iconvName.c_str()) {}

char32_t CodePageDecoder::Decode(std::string_view bytes) {
    std::string utf32;
    if (!toUtf32_.Convert(bytes, utf32) || utf32.size() != 4) {
        return 0;
    }
    char32_t c = 0;
    for (int i = 3; i >= 0; --i) {
        c = (c << 8) | static_cast<unsigned char>(utf32[static_cast<std::size_t>(i)]);
    }
    return IsControl(c) ? 0 : c;
}

CodePageEncoder::CodePageEncoder(const std::string& iconvName)
    : fromUtf32_(iconvName.c_str(), "UTF-32LE") {}

std::string CodePageEncoder::Encode(char32_t c) {
    std::string utf32(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
        utf32[i] = static_cast<char>((c >> (8 * i)) & 0xFF);
    }
    std::string out;
    if (!fromUtf32_.Convert(utf32, out)) {
        return {};
    }
    return out;
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool IsPrivateUse(char32_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}

}  // namespace zoptra::resgen

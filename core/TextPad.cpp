#include "core/TextPad.h"

namespace zoptra {
namespace {

template <class String, class View, class Char>
String PadRight(View text, int length, Char fill) {
    String out(text);
    if (length > 0 && out.size() < static_cast<std::size_t>(length)) {
        out.append(static_cast<std::size_t>(length) - out.size(), fill);
    }
    return out;
}

}  // namespace

std::u16string PadUnicodeText(std::u16string_view text, int length, char16_t fill) {
    return PadRight<std::u16string>(text, length, fill);
}

std::u16string IndentText(std::u16string_view text, int count, char16_t fill) {
    std::u16string out;
    if (count > 0)
        out.assign(static_cast<std::size_t>(count), fill);
    out.append(text);
    return out;
}

std::string PadText(std::string_view text, int length, char fill) {
    return PadRight<std::string>(text, length, fill);
}

std::u16string CentreText(std::u16string_view text, int fieldLength) {
    const int n = static_cast<int>(text.size());
    if (n >= fieldLength)
        return std::u16string(text);
    return PadUnicodeText(IndentText(text, (fieldLength - n) / 2, u' '), fieldLength, u' ');
}

std::u16string RemoveChar(std::u16string_view text, char16_t ch) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c != ch)
            out.push_back(c);
    }
    return out;
}

}  // namespace zoptra

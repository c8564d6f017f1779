#pragma once
// Texts of the lower layers (UTF-16, and 8-bit catalogue names) as QStrings.

#include <QString>
#include <string_view>

namespace zoptra {

inline QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Catalogue names: one character per byte.
inline QString Latin(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace zoptra

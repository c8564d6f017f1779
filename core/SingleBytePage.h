#pragma once
// A single-byte code page as two tables, and text through it. The tool's tables (core/CodePage.cpp)
// and the iconv reference they are generated from and checked against (tools/codepagegen) both
// build their pages with it, so the two differ only where the bytes come from. Header-only: the
// table generator is built before core, from core's headers alone.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/CodePageNames.h"
#include "core/Utf.h"

namespace zoptra {

// What a character a page cannot hold becomes.
inline constexpr char kUnmappableByte = '?';

// Every byte has a character (an undefined byte its stand-in), and every such character its byte.
struct SingleBytePage {
    std::array<char16_t, 256> decode{};
    std::unordered_map<char16_t, unsigned char> encode;
};

// The page whose byte b is characterOf(b), nothing where b is undefined. An undefined byte
// stands for U+00XX when the page does not hold that character itself (as the original platform
// does for bytes like 0x81 of 1252), else for the private-use U+F8XX.
template <class CharacterOf>
SingleBytePage MakeSingleBytePage(CharacterOf characterOf) {
    SingleBytePage page;
    std::array<bool, 256> defined{};
    for (std::size_t b = 0; b < 256; ++b) {
        const std::optional<char16_t> c = characterOf(static_cast<unsigned char>(b));
        defined[b] = c.has_value();
        if (c) {
            page.decode[b] = *c;
            page.encode.emplace(*c, static_cast<unsigned char>(b));
        }
    }
    for (std::size_t b = 0; b < 256; ++b) {
        if (defined[b])
            continue;
        char16_t standIn = static_cast<char16_t>(b);
        if (page.encode.count(standIn) != 0)
            standIn = static_cast<char16_t>(kCodePageStandInBase + b);
        page.decode[b] = standIn;
        page.encode.emplace(standIn, static_cast<unsigned char>(b));
    }
    return page;
}

// Each character that becomes the unmappable mark is appended to lost, when it is given.
inline void NoteLostCharacter(std::u16string* lost, std::u16string_view character) {
    if (lost != nullptr)
        lost->append(character);
}

inline std::string EncodeSingleByte(const SingleBytePage& page, std::u16string_view text,
                                    std::u16string* lost) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // A pair is one character, and no single-byte page holds it.
            NoteLostCharacter(lost, text.substr(i, 2));
            ++i;
            out.push_back(kUnmappableByte);
            continue;
        }
        const auto it = page.encode.find(text[i]);
        if (it == page.encode.end()) {
            NoteLostCharacter(lost, text.substr(i, 1));
            out.push_back(kUnmappableByte);
        } else {
            out.push_back(static_cast<char>(it->second));
        }
    }
    return out;
}

inline std::u16string DecodeSingleByte(const SingleBytePage& page, std::string_view data) {
    std::u16string text(data.size(), u'\0');
    for (std::size_t i = 0; i < data.size(); ++i) {
        text[i] = page.decode[static_cast<unsigned char>(data[i])];
    }
    return text;
}

// "Code page 1234 is not available".
inline std::u16string CodePageNotAvailable(int codePage) {
    std::u16string text = u"Code page ";
    for (char c : std::to_string(codePage))
        text.push_back(static_cast<char16_t>(c));
    return text + u" is not available";
}

}  // namespace zoptra

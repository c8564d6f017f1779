#pragma once
// Names for the cases of parameterised tests: a test's name must be letters, digits and
// underscores, and without a name of its own a case is listed by number and its bytes.

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace zoptra::test {

// Any text as a test name: every character outside [A-Za-z0-9] becomes "_"; "" is "Empty".
inline std::string TestName(std::string_view text) {
    std::string name;
    for (const char c : text) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name.empty() ? "Empty" : name;
}

// A UTF-16 text (ASCII expected) as a test name.
inline std::string TestName(std::u16string_view text) {
    std::string narrow;
    for (const char16_t c : text) {
        narrow += c < 0x80 ? static_cast<char>(c) : '_';
    }
    return TestName(std::string_view(narrow));
}

// A number in hexadecimal, e.g. a language identifier: "0409".
inline std::string HexName(unsigned value, int digits = 4) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

}  // namespace zoptra::test

#pragma once
// Letter case of resource names: ASCII only, as resource names are.

#include <string>
#include <string_view>

namespace zoptra {

char AsciiUpper(char c);
std::string AsciiUpper(std::string_view text);

// <0, 0, >0 like std::string_view::compare, with both sides taken in upper case.
int CompareIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zoptra

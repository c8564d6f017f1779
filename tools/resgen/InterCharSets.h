#pragma once
// The national variants of the 12 codes an international character set changes:
// 23 24 40 5B 5C 5D 5E 60 7B 7C 7D 7E.

#include <array>
#include <optional>
#include <string_view>

namespace zoptra::resgen {

using InterCharSet = std::array<char32_t, 12>;

// The set of an item name ("USA" ... "RUSSIA", also with the "mini_" prefix), or nothing.
std::optional<InterCharSet> InterCharSetOf(std::string_view itemName);

}  // namespace zoptra::resgen

#include "tools/resgen/InterCharSets.h"

#include <utility>

namespace zoptra::resgen {

namespace {

// clang-format off
// Codes:                 23      24      40      5B      5C      5D      5E      60      7B      7C      7D      7E
constexpr std::pair<std::string_view, InterCharSet> kSets[] = {
    {"USA",        {U'#',    U'$',    U'@',    U'[',    U'\\',   U']',    U'^',    U'`',    U'{',    U'|',    U'}',    U'~'}},
    {"FRANCE",     {U'#',    U'$',    U'\u00E0', U'\u00B0', U'\u00E7', U'\u00A7', U'^',  U'`',    U'\u00E9', U'\u00F9', U'\u00E8', U'\u00A8'}},
    {"GERMANY",    {U'#',    U'$',    U'\u00A7', U'\u00C4', U'\u00D6', U'\u00DC', U'^',  U'`',    U'\u00E4', U'\u00F6', U'\u00FC', U'\u00DF'}},
    {"UK",         {U'\u00A3', U'$',  U'@',    U'[',    U'\\',   U']',    U'^',    U'`',    U'{',    U'|',    U'}',    U'~'}},
    {"DENMARK_I",  {U'#',    U'$',    U'@',    U'\u00C6', U'\u00D8', U'\u00C5', U'^',  U'`',    U'\u00E6', U'\u00F8', U'\u00E5', U'~'}},
    {"SWEDEN",     {U'#',    U'\u00A4', U'\u00C9', U'\u00C4', U'\u00D6', U'\u00C5', U'\u00DC', U'\u00E9', U'\u00E4', U'\u00F6', U'\u00E5', U'\u00FC'}},
    {"ITALY",      {U'#',    U'$',    U'@',    U'\u00B0', U'\\',  U'\u00E9', U'^',  U'\u00F9', U'\u00E0', U'\u00F2', U'\u00E8', U'\u00EC'}},
    {"SPAIN",      {U'\u20A7', U'$',  U'@',    U'\u00A1', U'\u00D1', U'\u00BF', U'^',  U'`',    U'\u00A8', U'\u00F1', U'}',    U'~'}},
    {"JAPAN",      {U'#',    U'$',    U'@',    U'[',    U'\u00A5', U']',    U'^',    U'`',    U'{',    U'|',    U'}',    U'~'}},
    {"NORWAY",     {U'#',    U'\u00A4', U'\u00C9', U'\u00C6', U'\u00D8', U'\u00C5', U'\u00DC', U'\u00E9', U'\u00E6', U'\u00F8', U'\u00E5', U'\u00FC'}},
    {"DENMARK_II", {U'#',    U'$',    U'\u00C9', U'\u00C6', U'\u00D8', U'\u00C5', U'\u00DC', U'\u00E9', U'\u00E6', U'\u00F8', U'\u00E5', U'\u00FC'}},
    {"SLAVONIC",   {U'#',    U'$',    U'\u017D', U'\u0160', U'\u0110', U'\u0106', U'\u010C', U'\u017E', U'\u0161', U'\u0111', U'\u0107', U'\u010D'}},
    // Our own choice, after the Russian keyboard: the numero sign and the rouble sign.
    {"RUSSIA",     {U'\u2116', U'\u20BD', U'@',  U'[',    U'\\',   U']',    U'^',    U'`',    U'{',    U'|',    U'}',    U'~'}},
};
// clang-format on

constexpr std::string_view kSmallSetPrefix = "mini_";

}  // namespace

std::optional<InterCharSet> InterCharSetOf(std::string_view itemName) {
    if (itemName.starts_with(kSmallSetPrefix)) {
        itemName.remove_prefix(kSmallSetPrefix.size());
    }
    for (const auto& [name, set] : kSets) {
        if (name == itemName) {
            return set;
        }
    }
    return std::nullopt;
}

}  // namespace zoptra::resgen

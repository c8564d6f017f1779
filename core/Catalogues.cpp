#include "core/Catalogues.h"

namespace zoptra {
namespace {

template <class Row, class Member>
int FirstRowWith(std::span<const Row> table, Member member, std::int32_t no) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].*member == no)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

int IndexOfBaudRateNo(std::int32_t no, std::span<const TBaudRates> table) {
    return FirstRowWith(table, &TBaudRates::BaudRateNo, no);
}

int IndexOfCommandNo(std::int32_t no, std::span<const TCommandModes> table) {
    return FirstRowWith(table, &TCommandModes::CommandNo, no);
}

int IndexOfInterCharNo(std::int32_t no, std::span<const TInterChars> table) {
    return FirstRowWith(table, &TInterChars::InterCharNo, no);
}

int IndexOfCodePageNoNew(std::int32_t no, std::span<const TCodePages> table) {
    return FirstRowWith(table, &TCodePages::CodePageNoNew, no);
}

int CodePageRowOfInterChar(int interCharRow) {
    if (interCharRow < 0 || interCharRow >= static_cast<int>(InterChars.size()))
        return -1;
    return IndexOfCodePageNoNew(InterChars[static_cast<std::size_t>(interCharRow)].SetCodePageNo);
}

}  // namespace zoptra

#include "core/CodePageCoverage.h"

#include <map>

#include "core/Catalogues.h"
#include "core/CodePage.h"
#include "core/Utf.h"

namespace zoptra {

std::vector<std::u16string_view> CharactersOf(std::u16string_view text) {
    std::vector<std::u16string_view> characters;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t width =
            IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
        characters.push_back(text.substr(i, width));
        i += width;
    }
    return characters;
}

Result<std::u16string> CharactersNotInCodePage(std::u16string_view text, int codePage) {
    std::u16string lost;
    const Result<std::string> bytes = WideToCodePage(text, codePage, &lost);
    if (!bytes) {
        return Result<std::u16string>::Fail(bytes.error());
    }
    std::u16string once;
    for (const std::u16string_view character : CharactersOf(lost)) {
        if (once.find(character) == std::u16string::npos) {
            once += character;
        }
    }
    return Result<std::u16string>::Ok(std::move(once));
}

Result<std::size_t> CountCharactersNotInCodePage(std::u16string_view text, int codePage) {
    std::u16string lost;
    const Result<std::string> bytes = WideToCodePage(text, codePage, &lost);
    if (!bytes) {
        return Result<std::size_t>::Fail(bytes.error());
    }
    return Result<std::size_t>::Ok(CharacterCount(lost));
}

std::size_t CharacterCount(std::u16string_view text) {
    return CharactersOf(text).size();
}

std::vector<int> CodePageRowsHolding(std::u16string_view text) {
    std::map<int, bool> holds;  // several rows share a page
    std::vector<int> rows;
    for (std::size_t row = 0; row < CodePages.size(); ++row) {
        const int page = CodePages[row].CodePageName;
        auto known = holds.find(page);
        if (known == holds.end()) {
            const Result<std::u16string> lost = CharactersNotInCodePage(text, page);
            known = holds.emplace(page, lost.ok() && lost->empty()).first;
        }
        if (known->second) {
            rows.push_back(static_cast<int>(row));
        }
    }
    return rows;
}

std::u16string CharactersBecomeText(std::size_t count) {
    std::u16string number;
    for (const char c : std::to_string(count)) {
        number.push_back(static_cast<char16_t>(c));
    }
    return number + (count == 1 ? u" character becomes ?" : u" characters become ?");
}

std::u16string CharacterList(std::u16string_view characters) {
    std::u16string list;
    for (const std::u16string_view character : CharactersOf(characters)) {
        if (!list.empty()) {
            list += u' ';
        }
        list += character;
    }
    return list;
}

std::u16string CodePageRowNames(const std::vector<int>& rows) {
    std::u16string names;
    for (const int row : rows) {
        if (!names.empty()) {
            names += u", ";
        }
        names += CodePages[static_cast<std::size_t>(row)].DisplayName;
    }
    return names;
}

}  // namespace zoptra

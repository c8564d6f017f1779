#pragma once
// The code pages the tool converts, with the names glibc iconv gives them. The table generator
// (tools/codepagegen) reads them from iconv on the build machine; nothing else uses iconv.

#include <array>
#include <optional>
#include <string_view>

namespace zoptra {

struct CodePageName {
    int codePage;
    std::string_view iconvName;
    bool singleByte;
};

inline constexpr std::array<CodePageName, 26> kCodePageNames{{
    {437, "CP437", true},   {737, "CP737", true},        {850, "CP850", true},
    {852, "CP852", true},   {857, "CP857", true},        {858, "CP858", true},
    {860, "CP860", true},   {863, "CP863", true},        {864, "CP864", true},
    {865, "CP865", true},   {866, "CP866", true},        {874, "CP874", true},
    {932, "CP932", false},  {936, "CP936", false},       {949, "CP949", false},
    {950, "CP950", false},  {1250, "CP1250", true},      {1251, "CP1251", true},
    {1252, "CP1252", true}, {1253, "CP1253", true},      {1254, "CP1254", true},
    {1255, "CP1255", true}, {1256, "CP1256", true},      {1257, "CP1257", true},
    {1258, "CP1258", true}, {28597, "ISO-8859-7", true},
}};

constexpr const CodePageName* FindCodePageName(int codePage) {
    for (const CodePageName& page : kCodePageNames) {
        if (page.codePage == codePage) {
            return &page;
        }
    }
    return nullptr;
}

// The iconv name of a code page ("CP437", "ISO-8859-7" for 28597), or nothing when the number
// is not a code page the tool knows. The 26 pages of the catalogue (and 1254) are known.
constexpr std::optional<std::string_view> IconvNameOfCodePage(int codePage) {
    const CodePageName* page = FindCodePageName(codePage);
    if (page == nullptr) {
        return std::nullopt;
    }
    return page->iconvName;
}

// True for the pages where one byte is always one character.
constexpr bool IsSingleByteCodePage(int codePage) {
    const CodePageName* page = FindCodePageName(codePage);
    return page != nullptr && page->singleByte;
}

// Undefined bytes decode to U+F8XX (see CodePage.h); the stand-ins lie in U+F880..U+F8FF.
inline constexpr char16_t kCodePageStandInBase = 0xF800;

}  // namespace zoptra

#include "tools/resgen/Big5Gbk.h"

#include "core/CodePage.h"
#include "resources/FontShape.h"
#include "tools/resgen/CodePageDecoder.h"

namespace zoptra::resgen {

namespace {

constexpr int kBig5CodePage = 950;
constexpr int kGbkPage = 936;

}  // namespace

bool BuildBig5GbkTable(std::string& table, int& mapped, std::string& error) {
    const auto big5Name = IconvNameOfCodePage(kBig5CodePage);
    const auto gbkName = IconvNameOfCodePage(kGbkPage);
    if (!big5Name || !gbkName) {
        error = "no iconv names for code pages 950 and 936";
        return false;
    }
    CodePageDecoder big5{std::string(*big5Name)};
    CodePageEncoder gbk{std::string(*gbkName)};
    if (!big5.ok() || !gbk.ok()) {
        error = "iconv cannot convert between " + std::string(*big5Name) + " and " +
                std::string(*gbkName);
        return false;
    }
    const int cells = kGbkLeadCount * kGbkTrailCount;
    table.assign(static_cast<std::size_t>(cells) * 2, '\0');
    mapped = 0;
    for (int i = 0; i < cells; ++i) {
        const int code = GlyphCode(FontLayout::Gbk, i);  // the same grid of lead and trail bytes
        const std::string big5Bytes{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const char32_t c = big5.Decode(big5Bytes);
        if (c == 0 || IsPrivateUse(c)) {  // user-defined Big5 codes stand for nothing here
            continue;
        }
        const std::string gbkBytes = gbk.Encode(c);
        if (gbkBytes.empty() || gbkBytes.size() > 2) {
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(i) * 2;
        table[at] = gbkBytes.size() == 2 ? gbkBytes[0] : '\0';
        table[at + 1] = gbkBytes.back();
        ++mapped;
    }
    return true;
}

}  // namespace zoptra::resgen

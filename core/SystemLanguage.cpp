#include "core/SystemLanguage.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace zoptra {
namespace {

struct LocaleId {
    std::string_view language;
    std::string_view region;
    std::uint16_t id;
};

// The first row of each language is its default for a locale without a known region.
constexpr std::array<LocaleId, 61> kLocales{{
    {"en", "US", 0x0409}, {"en", "GB", 0x0809}, {"en", "AU", 0x0C09}, {"en", "CA", 0x1009},
    {"en", "NZ", 0x1409}, {"en", "IE", 0x1809}, {"en", "ZA", 0x1C09}, {"en", "IN", 0x4009},
    {"zh", "CN", 0x0804}, {"zh", "TW", 0x0404}, {"zh", "HK", 0x0C04}, {"zh", "SG", 0x1004},
    {"zh", "MO", 0x1404}, {"de", "DE", 0x0407}, {"de", "CH", 0x0807}, {"de", "AT", 0x0C07},
    {"de", "LU", 0x1007}, {"de", "LI", 0x1407}, {"fr", "FR", 0x040C}, {"fr", "BE", 0x080C},
    {"fr", "CA", 0x0C0C}, {"fr", "CH", 0x100C}, {"fr", "LU", 0x140C}, {"es", "ES", 0x0C0A},
    {"es", "MX", 0x080A}, {"es", "AR", 0x2C0A}, {"it", "IT", 0x0410}, {"it", "CH", 0x0810},
    {"pt", "BR", 0x0416}, {"pt", "PT", 0x0816}, {"nl", "NL", 0x0413}, {"nl", "BE", 0x0813},
    {"ja", "JP", 0x0411}, {"ko", "KR", 0x0412}, {"ru", "RU", 0x0419}, {"uk", "UA", 0x0422},
    {"be", "BY", 0x0423}, {"pl", "PL", 0x0415}, {"cs", "CZ", 0x0405}, {"sk", "SK", 0x041B},
    {"hu", "HU", 0x040E}, {"ro", "RO", 0x0418}, {"bg", "BG", 0x0402}, {"hr", "HR", 0x041A},
    {"sl", "SI", 0x0424}, {"el", "GR", 0x0408}, {"tr", "TR", 0x041F}, {"he", "IL", 0x040D},
    {"ar", "SA", 0x0401}, {"ar", "EG", 0x0C01}, {"fa", "IR", 0x0429}, {"th", "TH", 0x041E},
    {"vi", "VN", 0x042A}, {"sv", "SE", 0x041D}, {"fi", "FI", 0x040B}, {"da", "DK", 0x0406},
    {"nb", "NO", 0x0414}, {"nn", "NO", 0x0814}, {"lt", "LT", 0x0427}, {"lv", "LV", 0x0426},
    {"et", "EE", 0x0425},
}};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::uint16_t LanguageIdOfLocale(std::string_view locale) {
    // language[_REGION][.codeset][@modifier]
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::size_t separator = locale.find_first_of("_-");
    const std::string language = Lower(locale.substr(0, separator));
    const std::string region =
        separator == std::string_view::npos ? std::string() : Upper(locale.substr(separator + 1));
    const LocaleId* languageDefault = nullptr;
    for (const auto& row : kLocales) {
        if (row.language != language)
            continue;
        if (row.region == region)
            return row.id;
        if (!languageDefault)
            languageDefault = &row;
    }
    return languageDefault ? languageDefault->id : kLangEnglishUs;
}

int AnsiCodePageOfLanguage(std::uint16_t langId) {
    return langId == kLangChinesePrc ? 936 : 1252;
}

int SystemAnsiCodePage() {
    return AnsiCodePageOfLanguage(SystemLanguageId());
}

}  // namespace zoptra

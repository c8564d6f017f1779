#include <cstdlib>

#include "core/SystemLanguage.h"

namespace zoptra {

std::uint16_t SystemLanguageId() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return LanguageIdOfLocale(value);
    }
    return kLangEnglishUs;
}

}  // namespace zoptra

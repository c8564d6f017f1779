#include <windows.h>

#include "core/SystemLanguage.h"

namespace zoptra {

// The system's own identifier, as the window and the CLI take it on Windows: 0x0804 on a
// Chinese (PRC) till selects the Chinese texts.
std::uint16_t SystemLanguageId() {
    return ::GetSystemDefaultLangID();
}

}  // namespace zoptra

// Any bytes in any catalogue code page: no crash, and on the pages without duplicate mappings
// every byte string survives decode-then-encode. The same input read as UTF-16 must encode.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Catalogues.h"
#include "core/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zoptra;
    if (size == 0)
        return 0;
    const int codePage = CodePages[data[0] % CodePages.size()].CodePageName;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto text = CodePageToWide(bytes, codePage);
    if (!text.ok())
        std::abort();
    const auto again = WideToCodePage(text.value(), codePage);
    if (!again.ok())
        std::abort();
    const bool exact = codePage != 932 && codePage != 950;
    if (exact && !bytes.empty() && again.value() != bytes)
        std::abort();

    std::u16string wide(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));
    if (!WideToCodePage(wide, codePage).ok())
        std::abort();
    return 0;
}

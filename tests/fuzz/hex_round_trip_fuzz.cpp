// Hex text in any form: the strict parser takes back what BytesToHex made, the lenient one
// never fails, and neither crashes on anything.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Hex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zoptra;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (HexToBytes(BytesToHex(bytes)).value_or("<failed>") != bytes)
        std::abort();
    if (HexTextToBytes(BytesToHexSpaced(bytes)) != bytes)
        std::abort();
    (void)HexToBytes(bytes);
    (void)HexStrToInt(bytes);
    (void)HexTextToBytes(bytes);
    return 0;
}

// Any settings file: reading never crashes, and whatever reads successfully writes and reads
// back to the same record.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/SettingsJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zoptra;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TDisplayInfo first;
    if (!ReadSettingsJson(SettingsBytesToText(bytes), first).ok())
        return 0;
    TDisplayInfo second;
    if (!ReadSettingsJson(SettingsBytesToText(SettingsFileBytes(first)), second).ok())
        std::abort();
    if (!(first == second))
        std::abort();
    return 0;
}

#include <algorithm>

#include "core/SettingsJson.h"
#include "tools/vdisplay/DisplaySimulator.h"

namespace zoptra {

namespace {

// The display's own speed codes, 0 to 4.
constexpr std::array<unsigned, 5> kSpeedOfCode{9600, 19200, 38400, 57600, 115200};

}  // namespace

int VirtualModelRow(std::string_view name) {
    const auto it = std::find(kVirtualModelNames.begin(), kVirtualModelNames.end(), name);
    return it == kVirtualModelNames.end() ? -1 : static_cast<int>(it - kVirtualModelNames.begin());
}

bool ModelStoresFiles(int row) {
    return row == 3 || row == 5 || row == 6;
}

std::string ModelFamily(std::string_view name) {
    std::string family;
    for (char c : name) {
        if (c != '-') {
            family += c;
        }
    }
    return family.substr(0, 7);
}

TDisplayInfo FactoryDisplaySettings() {
    TDisplayInfo info;
    // The built-in text always reads; a failure would leave the zero record, which still works.
    (void)ReadSettingsJson(GetDefaultSettingsJson(), info);
    DeriveReadFields(info);
    return info;
}

std::string ConfigurationAnswer(const TDisplayInfo& settings) {
    std::string answer = SettingsFileBytes(settings);
    answer += '\0';
    return answer;
}

unsigned BaudOfCode(int code) {
    if (code < 0 || code >= static_cast<int>(kSpeedOfCode.size())) {
        return 0;
    }
    return kSpeedOfCode[static_cast<std::size_t>(code)];
}

int CodeOfBaud(unsigned baud) {
    const auto it = std::find(kSpeedOfCode.begin(), kSpeedOfCode.end(), baud);
    return it == kSpeedOfCode.end() ? -1 : static_cast<int>(it - kSpeedOfCode.begin());
}

}  // namespace zoptra

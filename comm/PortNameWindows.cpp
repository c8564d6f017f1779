#include <string_view>

#include "comm/PortName.h"
#include "core/Utf.h"

namespace zoptra {

// COM3 opens as \\.\COM3, the form that also reaches COM10 and above. A name that is a path
// (a file, a folder, a share) is no serial port and is never handed to CreateFileW.
PortOpenFailure OpenablePortPath(const std::u16string& portName, std::string& path) {
    constexpr std::u16string_view kDevicePrefix = u"\\\\.\\";
    std::u16string_view name = portName;
    if (name.substr(0, kDevicePrefix.size()) == kDevicePrefix)
        name.remove_prefix(kDevicePrefix.size());
    if (name.empty())
        return PortOpenFailure::NotFound;
    if (name.find_first_of(u"\\/:") != std::u16string_view::npos)
        return PortOpenFailure::NotATerminal;
    path = "\\\\.\\" + Utf16ToUtf8(std::u16string(name));
    return PortOpenFailure::None;
}

}  // namespace zoptra

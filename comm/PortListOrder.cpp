// The order of the port list, the same on every system: the likely display first.
#include <algorithm>
#include <cctype>

#include "comm/PortList.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

std::string Lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// By kind first; names equal but for case keep one fixed order.
bool ListedBefore(const PortIdentity& a, const PortIdentity& b) {
    if (a.kind != b.kind)
        return a.kind < b.kind;
    const std::string la = Lowered(a.path);
    const std::string lb = Lowered(b.path);
    return la != lb ? la < lb : a.path < b.path;
}

}  // namespace

void SortPortList(std::vector<PortIdentity>& ports) {
    std::sort(ports.begin(), ports.end(), ListedBefore);
    ports.erase(
        std::unique(ports.begin(), ports.end(),
                    [](const PortIdentity& a, const PortIdentity& b) { return a.path == b.path; }),
        ports.end());
}

bool GetSerialPortList(std::vector<std::u16string>& list, std::u16string& errText) {
    std::vector<PortIdentity> ports;
    if (!ListSerialPorts(ports, errText))
        return false;
    list.clear();
    for (const PortIdentity& port : ports)
        list.push_back(Utf8ToUtf16(port.path));
    return true;
}

}  // namespace zoptra

// The Windows port list: the COM names of HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, each named by
// what SetupAPI knows of the device behind it.
#include <windows.h>
// windows.h first: these need its types.
#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>

#include "comm/PortList.h"
#include "comm/PortListWindows.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

constexpr std::u16string_view kListError = u"Error opening registry key for serial port list";

std::string Narrow(const wchar_t* text, std::size_t length) {
    std::u16string wide(text, text + length);
    while (!wide.empty() && wide.back() == u'\0')
        wide.pop_back();
    return Utf16ToUtf8(wide);
}

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The four hex digits after key ("VID_", "PID_") in a hardware id, or "".
std::string HexAfter(const std::string& id, const char* key) {
    const std::size_t at = id.find(key);
    if (at == std::string::npos || at + 4 + 4 > id.size())
        return {};
    const std::string digits = id.substr(at + 4, 4);
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    std::string lower = digits;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool ReadComNames(std::vector<std::string>& names) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ,
                        &key) != ERROR_SUCCESS)
        return false;
    bool ok = true;
    for (DWORD index = 0;; ++index) {
        std::array<wchar_t, 256> valueName{};
        std::array<BYTE, 256> data{};
        DWORD nameLength = static_cast<DWORD>(valueName.size());
        DWORD dataLength = static_cast<DWORD>(data.size());
        DWORD type = 0;
        const LONG r = ::RegEnumValueW(key, index, valueName.data(), &nameLength, nullptr, &type,
                                       data.data(), &dataLength);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        if (r != ERROR_SUCCESS) {
            ok = false;
            break;
        }
        if (type != REG_SZ)
            continue;
        std::array<wchar_t, 129> text{};
        std::memcpy(text.data(), data.data(), std::min<std::size_t>(dataLength, 256));
        names.push_back(Narrow(text.data(), dataLength / sizeof(wchar_t)));
    }
    ::RegCloseKey(key);
    return ok;
}

std::string DeviceProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
    std::array<wchar_t, 512> buffer{};
    DWORD type = 0;
    DWORD size = 0;
    if (!::SetupDiGetDeviceRegistryPropertyW(
            set, &device, property, &type, reinterpret_cast<BYTE*>(buffer.data()),
            static_cast<DWORD>(sizeof buffer) - sizeof(wchar_t), &size))
        return {};
    // A multi-string (the hardware ids) gives its first string.
    std::size_t length = 0;
    while (length < buffer.size() && buffer[length] != L'\0')
        ++length;
    return Narrow(buffer.data(), length);
}

std::string PortNameOfDevice(HDEVINFO set, SP_DEVINFO_DATA& device) {
    HKEY key = ::SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    std::array<wchar_t, 64> buffer{};
    DWORD size = static_cast<DWORD>(sizeof buffer) - sizeof(wchar_t);
    DWORD type = 0;
    std::string name;
    if (::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                           &size) == ERROR_SUCCESS &&
        type == REG_SZ)
        name = Narrow(buffer.data(), size / sizeof(wchar_t));
    ::RegCloseKey(key);
    return name;
}

// Calls visit(set, device, COM name) for every present port SetupAPI knows, until it returns
// true.
template <typename Visit>
void ForEachPresentPort(Visit visit) {
    HDEVINFO set = ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE)
        return;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; ::SetupDiEnumDeviceInfo(set, index, &device); ++index) {
        const std::string portName = PortNameOfDevice(set, device);
        if (!portName.empty() && visit(set, device, portName))
            break;
    }
    ::SetupDiDestroyDeviceInfoList(set);
}

// What SetupAPI knows of each present port, by COM name in capitals.
std::map<std::string, SetupApiPort> SetupApiPorts() {
    std::map<std::string, SetupApiPort> ports;
    ForEachPresentPort([&](HDEVINFO set, SP_DEVINFO_DATA& device, const std::string& portName) {
        SetupApiPort port;
        port.portName = portName;
        port.hardwareId = DeviceProperty(set, device, SPDRP_HARDWAREID);
        port.friendlyName = DeviceProperty(set, device, SPDRP_FRIENDLYNAME);
        port.manufacturer = DeviceProperty(set, device, SPDRP_MFG);
        port.service = DeviceProperty(set, device, SPDRP_SERVICE);
        ports[Upper(port.portName)] = port;
        return false;
    });
    return ports;
}

}  // namespace

PortIdentity IdentityOfSetupApiPort(const SetupApiPort& device) {
    PortIdentity port;
    port.path = device.portName;
    port.driver = device.service;
    port.manufacturer = device.manufacturer;
    const std::string id = Upper(device.hardwareId);
    port.vendorId = HexAfter(id, "VID_");
    port.productId = HexAfter(id, "PID_");
    const bool onUsb = id.rfind("USB\\", 0) == 0 || id.rfind("FTDIBUS\\", 0) == 0;
    if (onUsb && !port.vendorId.empty() && !port.productId.empty())
        port.kind = PortKind::UsbAdapter;
    port.product = device.friendlyName;
    const std::string suffix = " (" + device.portName + ")";
    if (port.product.size() > suffix.size() &&
        Upper(port.product.substr(port.product.size() - suffix.size())) == Upper(suffix))
        port.product.erase(port.product.size() - suffix.size());
    return port;
}

std::optional<unsigned long> PortDeviceParameter(const std::string& comName,
                                                 const std::u16string& name) {
    std::string wanted = Upper(comName);
    if (wanted.rfind("\\\\.\\", 0) == 0)
        wanted.erase(0, 4);
    const std::wstring valueName(name.begin(), name.end());
    std::optional<unsigned long> found;
    ForEachPresentPort([&](HDEVINFO set, SP_DEVINFO_DATA& device, const std::string& portName) {
        if (Upper(portName) != wanted)
            return false;
        HKEY key = ::SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key == INVALID_HANDLE_VALUE)
            return true;
        DWORD value = 0;
        DWORD size = sizeof value;
        DWORD type = 0;
        if (::RegQueryValueExW(key, valueName.c_str(), nullptr, &type,
                               reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
            type == REG_DWORD)
            found = value;
        ::RegCloseKey(key);
        return true;
    });
    return found;
}

PortIdentity IdentifyPort(const std::string& portPath) {
    std::string name = portPath;
    if (name.rfind("\\\\.\\", 0) == 0)
        name.erase(0, 4);
    const std::map<std::string, SetupApiPort> known = SetupApiPorts();
    const auto it = known.find(Upper(name));
    PortIdentity port = it != known.end() ? IdentityOfSetupApiPort(it->second) : PortIdentity();
    port.path = portPath;
    return port;
}

bool ListSerialPorts(std::vector<PortIdentity>& ports, std::u16string& errText) {
    std::vector<std::string> names;
    if (!ReadComNames(names)) {
        errText = kListError;
        return false;
    }
    const std::map<std::string, SetupApiPort> known = SetupApiPorts();
    std::vector<PortIdentity> found;
    for (const std::string& name : names) {
        const auto it = known.find(Upper(name));
        if (it != known.end()) {
            PortIdentity port = IdentityOfSetupApiPort(it->second);
            port.path = name;
            found.push_back(std::move(port));
        } else {
            PortIdentity port;
            port.path = name;
            found.push_back(std::move(port));
        }
    }
    SortPortList(found);
    ports = std::move(found);
    return true;
}

}  // namespace zoptra

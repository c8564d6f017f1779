#include "comm/SpeedMemory.h"

#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "comm/PortIdentity.h"
#include "comm/PortPaths.h"
#include "core/Accounts.h"
#include "core/AtomicFile.h"
#include "core/InputFile.h"

namespace zoptra {
namespace {

// A handful of ports at one till; a bigger file is not ours to trust.
constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024;
constexpr std::size_t kMaxPorts = 64;

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The remembered ports, or an empty object when the file is missing, too big or not ours.
nlohmann::json ReadMemory() {
    const Result<std::string> file =
        ReadInputFile(SpeedMemoryFile(), kMaxFileBytes, EmptyFile::Allowed);
    nlohmann::json memory = file ? nlohmann::json::parse(*file, nullptr, false) : nlohmann::json();
    if (!memory.is_object() || !memory.contains("ports") || !memory["ports"].is_object()) {
        return nlohmann::json{{"ports", nlohmann::json::object()}};
    }
    return memory;
}

}  // namespace

std::filesystem::path SpeedMemoryFile() {
    std::filesystem::path state = EnvOrEmpty("XDG_STATE_HOME");
    if (state.empty() || !state.is_absolute()) {
        state = std::filesystem::path(HomeFolder()) / ".local" / "state";
    }
    return state / "zoptra" / "port-speeds.json";
}

std::string SpeedMemoryKey(const std::string& portPath) {
    std::string path = DevicePathOf(portPath);
    if (path.rfind("/dev/serial/by-id/", 0) == 0)
        return std::filesystem::path(path).filename().string();
    const PortIdentity port = IdentifyPort(path);
    if (!port.byIdLink.empty())
        return std::filesystem::path(port.byIdLink).filename().string();
    return path;
}

std::optional<std::int32_t> RememberedSpeed(const std::string& portPath) {
    const nlohmann::json memory = ReadMemory();
    const auto it = memory["ports"].find(SpeedMemoryKey(portPath));
    if (it == memory["ports"].end() || !it->is_number_integer())
        return std::nullopt;
    const long long baud = it->get<long long>();
    if (baud <= 0 || baud > 4'000'000)
        return std::nullopt;
    return static_cast<std::int32_t>(baud);
}

void RememberSpeed(const std::string& portPath, std::int32_t baudRate) {
    nlohmann::json memory = ReadMemory();
    nlohmann::json& ports = memory["ports"];
    const std::string key = SpeedMemoryKey(portPath);
    if (ports.contains(key) && ports[key] == baudRate)
        return;
    if (!ports.contains(key) && ports.size() >= kMaxPorts)
        ports.erase(ports.begin());
    ports[key] = baudRate;
    const std::filesystem::path file = SpeedMemoryFile();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    (void)WriteFileAtomically(file, memory.dump(2) + "\n");  // a cache: failing costs a sweep
}

}  // namespace zoptra

#include "comm/SpeedMemory.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "comm/SpeedMemoryLock.h"
#include "core/AtomicFile.h"
#include "core/InputFile.h"
#include "core/UserFolders.h"

namespace zoptra {
namespace {

// A handful of ports at one till; a bigger file is not ours to trust.
constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024;
constexpr std::size_t kMaxPorts = 64;
constexpr std::size_t kMaxKeyBytes = 1024;
constexpr long long kMaxBaud = 4'000'000;
// The file is an object of ports, each a number: two levels. Deeper nesting is not ours, and a
// file written back with it grew with the square of its depth.
constexpr int kMaxDepth = 8;

using Ports = std::map<std::string, std::int32_t>;

bool IsSpeed(const nlohmann::json& value) {
    if (!value.is_number_integer())
        return false;
    const long long baud = value.get<long long>();
    return baud > 0 && baud <= kMaxBaud;
}

// The remembered ports; none when the file is missing, too big, not a regular file (read
// without blocking, so a FIFO in its place holds nothing up), nested too deep or not ours.
// Only the known shape is taken: anything else in the file is dropped at the next write.
Ports ReadMemory() {
    Ports ports;
    const Result<std::string> file =
        ReadInputFile(SpeedMemoryFile(), kMaxFileBytes, EmptyFile::Allowed);
    if (!file)
        return ports;
    bool tooDeep = false;
    const nlohmann::json memory = nlohmann::json::parse(
        *file,
        [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            tooDeep = tooDeep || depth > kMaxDepth;
            return !tooDeep;
        },
        false);
    if (tooDeep || !memory.is_object())
        return ports;
    const auto found = memory.find("ports");
    if (found == memory.end() || !found->is_object())
        return ports;
    for (const auto& [key, value] : found->items()) {
        if (key.size() <= kMaxKeyBytes && IsSpeed(value) && ports.size() < kMaxPorts)
            ports[key] = value.get<std::int32_t>();
    }
    return ports;
}

std::string MemoryText(const Ports& ports) {
    nlohmann::json memory{{"ports", nlohmann::json::object()}};
    for (const auto& [key, baud] : ports)
        memory["ports"][key] = baud;
    return memory.dump(2) + "\n";
}

}  // namespace

std::filesystem::path SpeedMemoryFile() {
    return StateFolder() / "port-speeds.json";
}

std::optional<std::int32_t> RememberedSpeed(const std::string& portPath) {
    const Ports ports = ReadMemory();
    const auto it = ports.find(SpeedMemoryKey(portPath));
    if (it == ports.end())
        return std::nullopt;
    return it->second;
}

void RememberSpeed(const std::string& portPath, std::int32_t baudRate) {
    if (baudRate <= 0 || baudRate > kMaxBaud)
        return;
    const std::string key = SpeedMemoryKey(portPath);
    const std::filesystem::path file = SpeedMemoryFile();
    const std::shared_ptr<void> lock = LockSpeedMemory(file);
    if (!lock)
        return;  // a cache: not remembering costs a sweep
    Ports ports = ReadMemory();
    const auto it = ports.find(key);
    if (it != ports.end() && it->second == baudRate)
        return;
    if (it == ports.end() && ports.size() >= kMaxPorts)
        ports.erase(ports.begin());
    ports[key] = baudRate;
    // The name itself is replaced: whatever is there (a FIFO, a link) is neither written to nor
    // followed, and nobody else may read which ports and speeds the user has.
    (void)ReplaceFileAtomically(file, MemoryText(ports), FileRights::Private);
}

}  // namespace zoptra

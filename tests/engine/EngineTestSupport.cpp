#include "tests/engine/EngineTestSupport.h"
#include "engine/TaskLoop.h"

#include <unistd.h>
#include <chrono>
#include <fstream>

#include "tests/core/TempDir.h"

namespace zoptra::testing {

bool RunUntilFinished(const RecordingHost& host, int guardMs) {
    return RunUntil([&host] { return host.Finished(); }, guardMs);
}

bool RunUntil(const std::function<bool()>& condition, int guardMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
    while (!condition() && std::chrono::steady_clock::now() < until) {
        ThreadTaskLoop().RunFor(std::chrono::milliseconds(20));
    }
    return condition();
}

std::string WriteTempFile(const std::string& name, const std::string& bytes) {
    static const testing_support::TempDir folder("zoptra-engine");
    const std::filesystem::path file = folder.path() / name;
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
}

std::string Pattern(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    unsigned value = seed;
    for (char& c : bytes) {
        value = value * 1103515245u + 12345u;
        c = static_cast<char>((value >> 16) & 0xFF);
    }
    return bytes;
}

}  // namespace zoptra::testing

#include "tests/engine/EngineTestSupport.h"
#include "engine/TaskLoop.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <fstream>

#include "tests/core/TempDir.h"

namespace zoptra::testing {

void EnsureCoreApplication() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "engine_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

bool RunUntilFinished(const RecordingHost& host, int guardMs) {
    return RunUntil([&host] { return host.Finished(); }, guardMs);
}

bool RunUntil(const std::function<bool()>& condition, int guardMs) {
    QElapsedTimer guard;
    guard.start();
    while (!condition() && guard.elapsed() < guardMs) {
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

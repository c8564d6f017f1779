#include "tests/app/cli/CliTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "app/cli/CliRun.h"
#include "tests/tools/vdisplay/KeyedDisplays.h"

namespace zoptra::cli::testing {

void EnsureCoreApplication() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "cli_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

std::vector<nlohmann::json> CliRun::JsonLines() const {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(object.is_discarded()) << "not JSON: " << line;
        EXPECT_TRUE(object.is_object() && object.contains("type")) << line;
        lines.push_back(std::move(object));
    }
    return lines;
}

CliRun RunCliInProcess(const std::vector<std::string>& args, std::vector<std::string> answers,
                       bool terminal) {
    EnsureCoreApplication();
    std::ostringstream out;
    std::ostringstream err;
    CliIo io{out, err, terminal, false, {}};
    std::size_t next = 0;
    io.readLine = [&]() -> std::optional<std::string> {
        if (next >= answers.size()) {
            return std::nullopt;
        }
        return answers[next++];
    };
    CliRun run;
    run.status = RunCli(args, io);
    run.out = out.str();
    run.err = err.str();
    return run;
}

std::filesystem::path TempFolder() {
    // Never destroyed: the removal at exit still needs the name.
    static const std::filesystem::path* folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zoptra-cli-tests-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        auto* path = new std::filesystem::path(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(TempFolder(), ignored);
        });
        return path;
    }();
    return *folder;
}

std::unique_ptr<VirtualDisplay> StartDisplay(const std::string& model, unsigned baud,
                                             DisplayFaults faults, unsigned firmwareVersion,
                                             std::optional<TDisplayInfo> settings) {
    // One key file for the whole test program.
    static const test::KeyedDisplays keyed;
    VirtualDisplayOptions options;
    options.modelName = model;
    options.baud = baud;
    options.faults = faults;
    options.firmwareVersion = firmwareVersion;
    options.settings = settings;
    options.registerPort = false;
    return keyed.Start(options);
}

Clock::time_point QuickClock::Now() const {
    return std::chrono::steady_clock::now() + std::chrono::nanoseconds(skippedNs_.load());
}

void QuickClock::SleepFor(duration d) {
    // The pauses before a read still give the display (a thread of this process, slowed
    // down further under the sanitizers) real time to answer.
    const duration floor = std::chrono::milliseconds(10);
    const duration real = d >= floor ? std::max<duration>(d / 50, floor) : d;
    std::this_thread::sleep_for(real);
    skippedNs_ += std::chrono::duration_cast<std::chrono::nanoseconds>(d - real).count();
}

}  // namespace zoptra::cli::testing

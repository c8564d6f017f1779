// Two jobs on one engine: what the first left on the line must not spoil the second. A display
// that died in the middle of a frame leaves the start of that frame behind; once the operator
// has restarted it, the next download must go through as if nothing had happened.

#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "comm/Line.h"
#include "engine/Engine.h"
#include "engine/TaskLoop.h"
#include "protocol/LcdPort.h"
#include "tests/core/TempDir.h"
#include "tests/faults/HeadlessHost.h"
#include "tests/faults/SimulatedLine.h"
#include "tools/vdisplay/VirtualDisplay.h"

namespace zoptra::faults {
namespace {

using namespace std::chrono_literals;

constexpr int kBlockModel = 1;    // TQ410--MKB: block requests
constexpr int kCp850ItemRow = 5;  // flash address 00032000

class JobsInARow : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureApplication();
        item.resize(3000);
        for (std::size_t i = 0; i < item.size(); ++i)
            item[i] = static_cast<char>(i * 13 % 256);
        const auto file = folder / "cp850.bin";
        std::ofstream(file, std::ios::binary).write(item.data(), std::streamsize(item.size()));
        host.chosenFile = file.string();
    }
    void TearDown() override { LcdClose(link); }

    // A display of the block-request family at 38400, with keys in the key file.
    std::unique_ptr<SimulatedLine> Display(DisplayFaults faults) {
        DisplaySimulatorOptions options;
        options.modelName = "TQ410--MKB";
        options.baud = 38400;
        options.keys = GenerateDisplayKeys();
        options.faults = faults;
        auto line = std::make_unique<SimulatedLine>("/dev/ttyZSIM0", options);
        std::string error;
        EXPECT_TRUE(WriteDisplayKeyFile(folder / "keys.conf", options.keys, &error)) << error;
        ::setenv("ZOPTRA_KEY_FILE", (folder / "keys.conf").c_str(), 1);
        return line;
    }

    ManualClock clock;
    ScopedClock useClock{clock};
    testing_support::TempDir folderOfTheTest{"zoptra-jobs-in-a-row"};
    const std::filesystem::path& folder = folderOfTheTest.path();
    std::string item;
    HeadlessHost host;
    Line link{{u"/dev/ttyZSIM0", 38400, 0x0409}};
    Engine engine{host, link};
};

TEST_F(JobsInARow, AFrameCutOffInOneJobDoesNotSpoilTheNext) {
    engine.SetWatchdogInterval(300ms);
    {
        DisplayFaults dies;
        dies.stopAfterBlock = 1;
        auto first = Display(dies);
        ASSERT_TRUE(engine.StartSingleDownload(kBlockModel, kCp850ItemRow));
        // The display dies while it sends its next request: only the frame's start arrives.
        QElapsedTimer guard;
        guard.start();
        while (first->Phase() != TransferPhase::Stopped && guard.elapsed() < 10000)
            ThreadTaskLoop().RunFor(std::chrono::milliseconds(5));
        first->InjectTowardsTool(std::string("ACT=0,L=000,\0\0", 14));
        ASSERT_TRUE(RunUntilJobEnds(host));
        ASSERT_EQ(host.results.size(), 1u);
        ASSERT_EQ(host.results[0].end, JobEnd::TimedOut);
    }
    // The operator restarts the display (back at its own speed) and downloads again.
    auto second = Display({});
    host.results.clear();
    ASSERT_TRUE(engine.StartSingleDownload(kBlockModel, kCp850ItemRow));
    ASSERT_TRUE(RunUntilJobEnds(host));
    ASSERT_EQ(host.results.size(), 1u);
    EXPECT_EQ(host.results[0].message, u"Done! [Succeed 1 / Failed 0]");
    EXPECT_EQ(second->Flash()[0x00032000], item);
}

}  // namespace
}  // namespace zoptra::faults

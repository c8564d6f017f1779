// Engine::Abort: a job broken off by the operator (the window closes, the command line is
// interrupted) leaves the display and the port at the operator's speed, the port closed and
// the window enabled, and ends once as Failed.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/TaskLoop.h"
#include "tests/engine/EngineTestSupport.h"

namespace zoptra::testing {
namespace {

using namespace std::chrono_literals;

// Time moves only when the engine's thread sleeps. The other threads' sleeps pass no time, so
// the make-file worker stays in its wait for the wire until the test lets the engine act.
class EngineThreadClock : public Clock {
  public:
    time_point Now() const override { return time_point(duration(ticks_.load())); }
    void SleepFor(duration d) override {
        if (std::this_thread::get_id() == owner_) {
            ticks_ += d.count();
        } else {
            std::this_thread::yield();
        }
    }

  private:
    std::thread::id owner_ = std::this_thread::get_id();
    std::atomic<duration::rep> ticks_{0};
};

class EngineAbort : public ::testing::Test {
  protected:
    void SetUp() override {
        auto owned = std::make_unique<ScriptedLine>();
        line = owned.get();
        engine =
            std::make_unique<Engine>(host, std::move(owned), std::make_unique<ManualWatchdog>());
    }

    std::vector<std::string> LastEvents(std::size_t n) const {
        const auto events = line->Events();
        return events.size() < n ? events
                                 : std::vector<std::string>(events.end() - n, events.end());
    }

    // What every abort leaves behind.
    void ExpectBrokenOff() {
        EXPECT_EQ(LastEvents(3),
                  (std::vector<std::string>{"display speed 9600", "port speed 9600", "close"}));
        EXPECT_FALSE(line->open);
        EXPECT_FALSE(engine->IsBusy());
        EXPECT_EQ(host.enabledStates, (std::vector<bool>{false, true}));
        EXPECT_EQ(host.endProgressCalls, 1);
        ASSERT_EQ(host.results.size(), 1u);
        EXPECT_EQ(host.results[0].end, JobEnd::Failed);
        EXPECT_EQ(host.results[0].message, u"Download interrupted!");
        ASSERT_FALSE(host.log.empty());
        EXPECT_EQ(host.log.back(), (LogLine{u"Download interrupted!", true}));
        EXPECT_TRUE(host.boxes.empty());  // the operator asked for it: no box

        // A second abort, and whatever the stopped threads left queued, change nothing.
        engine->Abort();
        ThreadTaskLoop().RunFor(std::chrono::milliseconds(0));
        EXPECT_EQ(host.results.size(), 1u);
    }

    EngineThreadClock clock;
    ScopedClock useClock{clock};
    RecordingHost host;
    ScriptedLine* line = nullptr;
    std::unique_ptr<Engine> engine;
};

TEST_F(EngineAbort, DoesNothingWithoutAJob) {
    engine->Abort();
    EXPECT_TRUE(line->Events().empty());
    EXPECT_TRUE(host.results.empty());
    EXPECT_TRUE(host.enabledStates.empty());
}

TEST_F(EngineAbort, BreaksOffBlockRequests) {
    line->stopAfterBlock = 1;
    host.chosenFile = WriteTempFile("abort-blocks.bin", Pattern(5000));
    ASSERT_TRUE(engine->StartSingleDownload(1, kCp850Row));
    ASSERT_TRUE(RunUntil([&] { return line->answeredBlocks.size() == 2; }));
    ASSERT_TRUE(engine->IsBusy());
    line->Send(RequestFrame(2));  // a request that crossed the abort on the line
    engine->Abort();
    ExpectBrokenOff();
    EXPECT_EQ(line->WaitReadable(std::chrono::nanoseconds::zero()), PortWaitResult::TimedOut);
    EXPECT_EQ(line->answeredBlocks.size(), 2u);
    EXPECT_EQ(line->stored.count("00032000"), 0u);
    EXPECT_EQ(host.results[0].succeeded, 0);

    // The engine takes the next job.
    line->stopAfterBlock = -1;
    host.results.clear();
    ASSERT_TRUE(engine->StartSingleDownload(1, kCp850Row));
    ASSERT_TRUE(RunUntilFinished(host));
    EXPECT_EQ(host.results.back().end, JobEnd::Done);
    EXPECT_EQ(line->stored["00032000"], Pattern(5000));
}

TEST_F(EngineAbort, BreaksOffAFileAndWaitsUntilTheDisplayHasGivenItUp) {
    const std::string file = Pattern(5000, 3);  // 20 pieces
    host.chosenFile = WriteTempFile("abort-file.bin", file);
    ASSERT_TRUE(engine->StartSingleDownload(3, kCp850Row));  // a model that stores files
    // Every piece written; the worker waits for the wire, which no time passes for.
    ASSERT_TRUE(RunUntil([&] { return host.steps.size() == 20; }));
    ASSERT_TRUE(engine->IsBusy());
    engine->Abort();
    ExpectBrokenOff();
    EXPECT_EQ(line->stored.count("850_80x40.bin"), 0u);  // no CRC report was waited for

    // The speed command goes out only once the pieces can have crossed the line (10 bits a
    // byte at 115200) and the display has then heard nothing for 3.5 s.
    ASSERT_EQ(line->displaySpeedAt.size(), 2u);  // the switch to 115200 and back
    const auto wire = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(5000.0 * 10.0 / 115200.0));
    const auto after = line->displaySpeedAt[1] - line->firstPieceAt;
    EXPECT_GE(after, wire + 3500ms);
    EXPECT_LT(after, wire + 3500ms + 1ms);
}

}  // namespace
}  // namespace zoptra::testing

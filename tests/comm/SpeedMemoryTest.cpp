// The remembered speeds as a file the user's own other runs, a hand edit or a mishap can leave
// in any state: read like every other input, written back in its own shape, private, and
// changed by one run at a time.
#include "comm/SpeedMemory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "comm/SpeedMemoryLock.h"
#include "core/Clock.h"
#include "tests/core/ScopedEnvironment.h"
#include "tests/core/TempDir.h"

namespace zoptra {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::TempDir;

class SpeedMemoryTest : public ScopedEnvironment {
  protected:
    void SetUp() override {
        Set("XDG_STATE_HOME", dir.path().c_str());
        fs::create_directories(SpeedMemoryFile().parent_path());
    }
    void Write(const std::string& text) { std::ofstream(SpeedMemoryFile()) << text; }
    TempDir dir{"zoptra-speed-memory"};
};

std::string Nested(std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

// Whatever else a file holds is dropped, and only the ports and their speeds are written back;
// a file nested deeper than that shape needs counts as empty (written back with its nesting,
// 4000 levels became 32 MB, growing with the square of the depth).
TEST_F(SpeedMemoryTest, TheFileIsWrittenBackInItsOwnShapeOnly) {
    struct Case {
        const char* name;
        std::string file;
        std::string after;  // the file once /dev/ttyUSB0 is remembered at 9600
    };
    const std::string onlyNew = "{\n  \"ports\": {\n    \"/dev/ttyUSB0\": 9600\n  }\n}\n";
    const std::vector<Case> cases = {
        {"nested deep beside the ports",
         R"({"ports": {"/dev/ttyS0": 19200}, "x": )" + Nested(4000) + "}", onlyNew},
        {"nested deep in a port", R"({"ports": {"/dev/ttyS0": )" + Nested(4000) + "}}", onlyNew},
        {"members of its own",
         R"({"ports": {"/dev/ttyS0": 19200, "/dev/ttyS1": "fast", "/dev/ttyS2": [1]}, "v": {"a": 1}})",
         "{\n  \"ports\": {\n    \"/dev/ttyS0\": 19200,\n    \"/dev/ttyUSB0\": 9600\n  }\n}\n"},
        {"speeds out of range", R"({"ports": {"/dev/ttyS0": -5, "/dev/ttyS1": 99999999999}})",
         onlyNew},
    };
    for (const Case& c : cases) {
        Write(c.file);
        RememberSpeed("/dev/ttyUSB0", 9600);
        EXPECT_EQ(ReadAll(SpeedMemoryFile()), c.after) << c.name;
    }
}

// In the user's own folder, but nobody else's business: 0600, in a folder of 0700.
TEST_F(SpeedMemoryTest, TheFileIsPrivate) {
    fs::remove(SpeedMemoryFile().parent_path());
    ::umask(022);
    RememberSpeed("/dev/ttyUSB0", 57600);
    struct stat st {};
    ASSERT_EQ(::stat(SpeedMemoryFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(SpeedMemoryFile().parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(RememberedSpeed("/dev/ttyUSB0"), 57600);
}

// A FIFO at the file's name (or a link) is neither read, written to nor followed: it would hold
// every Connect until somebody opened its other end. Should the write block all the same, the
// guard opens that end so that the test ends.
TEST_F(SpeedMemoryTest, AFifoOrALinkInItsPlaceHoldsNothingUp) {
    const fs::path file = SpeedMemoryFile();
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    std::atomic<bool> returned{false};
    std::atomic<bool> guardOpened{false};
    std::thread guard([&] {
        for (int i = 0; i < 500 && !returned; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (returned)
            return;
        guardOpened = true;
        const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
        while (!returned)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (fd >= 0)
            ::close(fd);
    });
    EXPECT_EQ(RememberedSpeed("/dev/ttyUSB0"), std::nullopt);
    RememberSpeed("/dev/ttyUSB0", 38400);
    returned = true;
    guard.join();
    EXPECT_FALSE(guardOpened) << "the speeds waited for a reader of the FIFO";
    EXPECT_EQ(RememberedSpeed("/dev/ttyUSB0"), 38400);

    const fs::path elsewhere = dir.path() / "elsewhere.json";
    std::ofstream(elsewhere) << "keep";
    fs::remove(file);
    fs::create_symlink(elsewhere, file);
    RememberSpeed("/dev/ttyUSB0", 9600);
    EXPECT_EQ(ReadAll(elsewhere), "keep");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(RememberedSpeed("/dev/ttyUSB0"), 9600);
}

// The file is read, changed and written under the lock beside it; a run that holds the lock
// for good (stopped, say) costs a bounded wait and this one speed, nothing else.
TEST_F(SpeedMemoryTest, ALockHeldElsewhereIsWaitedForAWhileThenTheSpeedIsNotRemembered) {
    RememberSpeed("/dev/ttyUSB0", 9600);
    const std::string lockPath = SpeedMemoryFile().string() + ".lock";
    const int held = ::open(lockPath.c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    ManualClock clock;
    {
        const ScopedClock quick(clock);
        RememberSpeed("/dev/ttyUSB1", 19200);
    }
    EXPECT_EQ(RememberedSpeed("/dev/ttyUSB1"), std::nullopt);
    const auto waited = clock.Now().time_since_epoch();
    EXPECT_GE(waited, kSpeedMemoryPatience);
    EXPECT_LE(waited, kSpeedMemoryPatience + std::chrono::seconds(1));
    ::close(held);
    RememberSpeed("/dev/ttyUSB1", 19200);
    EXPECT_EQ(RememberedSpeed("/dev/ttyUSB1"), 19200);
    EXPECT_EQ(RememberedSpeed("/dev/ttyUSB0"), 9600);
}

// Runs ahead in the queue for the lock: each replaces the file while it holds it, one every
// `every`, until the last lets go after `queue` (never when zero). A clock of the test's own,
// so that the wait of a minute runs at once.
class QueueAhead : public Clock {
  public:
    QueueAhead(int held, Clock::duration every, Clock::duration queue)
        : held_(held), every_(every), queue_(queue), nextChange_(every) {}
    time_point Now() const override { return time_point(elapsed_); }
    void SleepFor(duration d) override {
        elapsed_ += d;
        if (elapsed_ >= nextChange_) {
            nextChange_ += every_;
            std::error_code ec;
            fs::last_write_time(SpeedMemoryFile(),
                                fs::file_time_type(std::chrono::seconds(1'000'000) + elapsed_), ec);
        }
        if (queue_.count() != 0 && elapsed_ >= queue_ && held_ >= 0) {
            ::close(held_);
            held_ = -1;
        }
    }
    ~QueueAhead() override {
        if (held_ >= 0)
            ::close(held_);
    }

  private:
    int held_;
    duration every_, queue_, nextChange_;
    duration elapsed_{};
};

struct QueueCase {
    const char* name;
    std::chrono::milliseconds every;  // the file changes this often while the lock is held
    std::chrono::seconds queue;       // the lock is free after this (never: 0)
    bool remembered;
    std::chrono::seconds waitedAtLeast, waitedAtMost;
};

// Twenty runs started together on a disk busy with other writes (each flush half a second):
// the last waits ten seconds, and gets its turn as long as the ones ahead keep getting through.
// A queue that moves but never ends, or a holder that is slower than the patience, is given up.
TEST_F(SpeedMemoryTest, ALockThatKeepsChangingHandsIsWaitedForItsTurnWithinABound) {
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    const seconds patience = kSpeedMemoryPatience, longest = kLongestSpeedMemoryWait;
    const QueueCase cases[] = {
        {"a queue of twenty half-second flushes", milliseconds(500), seconds(10), true, seconds(10),
         seconds(11)},
        {"a holder slow to flush, within the patience", patience - seconds(1), 3 * patience, true,
         3 * patience, 3 * patience + seconds(1)},
        {"a queue that never ends", milliseconds(500), seconds(0), false, longest,
         longest + seconds(1)},
        {"a holder that changes nothing for longer than the patience", patience + seconds(1),
         seconds(0), false, patience, patience + seconds(1)},
    };
    const std::string lockPath = SpeedMemoryFile().string() + ".lock";
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(SpeedMemoryFile());
        RememberSpeed("/dev/ttyUSB0", 9600);
        const int held = ::open(lockPath.c_str(), O_RDWR);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        QueueAhead queue(held, c.every, c.queue);
        {
            const ScopedClock ahead(queue);
            RememberSpeed("/dev/ttyUSB1", 19200);
        }
        const auto waited = queue.Now().time_since_epoch();
        EXPECT_GE(waited, c.waitedAtLeast);
        EXPECT_LE(waited, c.waitedAtMost);
        EXPECT_EQ(RememberedSpeed("/dev/ttyUSB1").has_value(), c.remembered);
        EXPECT_EQ(RememberedSpeed("/dev/ttyUSB0"), 9600);
    }
}

}  // namespace
}  // namespace zoptra

// The receive thread: at most one notification outstanding, a hang-up reported once, a stop
// that is never stuck in a wait.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/TransmitThread.h"
#include "tests/engine/EngineFakes.h"

namespace zoptra::testing {
namespace {

using namespace std::chrono_literals;

class Notices {
  public:
    void Add(RxNotice notice) {
        {
            std::lock_guard lock(mutex_);
            notices_.push_back(notice);
        }
        changed_.notify_all();
    }
    // Waits until at least n notices came (at most the guard); returns how many there are.
    std::size_t WaitFor(std::size_t n, std::chrono::milliseconds guard = 10s) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, guard, [&] { return notices_.size() >= n; });
        return notices_.size();
    }
    std::vector<RxNotice> All() {
        std::lock_guard lock(mutex_);
        return notices_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<RxNotice> notices_;
};

TEST(TransmitThread, WaitsForTheHandoverBeforeTheNextNotice) {
    ScriptedLine line;
    Notices notices;
    TTransmitThread thread(line, [&](RxNotice n) { notices.Add(n); });
    thread.Start();
    line.Send("ACT=0,L=000,\0\0\0\0");
    ASSERT_EQ(notices.WaitFor(1), 1u);

    // More bytes, nobody has read or handed over: no second notice (given several wait slices).
    line.Send("more");
    EXPECT_EQ(notices.WaitFor(2, 10 * TTransmitThread::kWaitSlice), 1u);

    // Handed over with the bytes still unread: they are reported again.
    thread.HandoverDone();
    EXPECT_EQ(notices.WaitFor(2), 2u);

    // Read everything, hand over: the line is quiet, nothing more to report.
    std::string chunk;
    line.ReadWaiting(chunk);
    thread.HandoverDone();
    EXPECT_EQ(notices.WaitFor(3, 10 * TTransmitThread::kWaitSlice), 2u);
    thread.Stop();
    EXPECT_EQ(notices.All(), (std::vector<RxNotice>(2, RxNotice::BytesWaiting)));
}

TEST(TransmitThread, AHangUpIsReportedOnceAndEndsTheThread) {
    ScriptedLine line;
    Notices notices;
    TTransmitThread thread(line, [&](RxNotice n) { notices.Add(n); });
    thread.Start();
    line.HangUp();
    ASSERT_EQ(notices.WaitFor(1), 1u);
    // The line stays hung up for ever; a thread that went on waiting would report it again
    // after the handover.
    thread.HandoverDone();
    EXPECT_EQ(notices.WaitFor(2, 10 * TTransmitThread::kWaitSlice), 1u);
    thread.Stop();
    EXPECT_EQ(notices.All(), (std::vector<RxNotice>{RxNotice::LineClosed}));
}

TEST(TransmitThread, StopEndsAThreadWaitingForTheHandover) {
    ScriptedLine line;
    Notices notices;
    auto thread = std::make_unique<TTransmitThread>(line, [&](RxNotice n) { notices.Add(n); });
    thread->Start();
    line.Send("x");
    ASSERT_EQ(notices.WaitFor(1), 1u);
    // The thread now waits for a handover that never comes; Stop must still return, and the
    // thread must be gone: a handover afterwards brings no notice.
    thread->Stop();
    thread->HandoverDone();
    line.Send("y");
    EXPECT_EQ(notices.WaitFor(2, 10 * TTransmitThread::kWaitSlice), 1u);
}

TEST(TransmitThread, StopEndsAThreadWaitingOnAQuietLine) {
    ScriptedLine line;
    Notices notices;
    TTransmitThread thread(line, [&](RxNotice n) { notices.Add(n); });
    thread.Start();
    thread.Stop();
    thread.Stop();  // a second stop is harmless
    line.Send("x");
    EXPECT_EQ(notices.WaitFor(1, 10 * TTransmitThread::kWaitSlice), 0u);
}

}  // namespace
}  // namespace zoptra::testing

// The line session: one job at a time on its own thread, a job submitted meanwhile refused, a
// stop that belongs to the job it was asked for however early it came, and the loop that
// carries what the engine's threads hand over.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/LineSession.h"
#include "engine/TaskLoop.h"

namespace zoptra {
namespace {

// A door a job waits at until the test opens it.
class Gate {
  public:
    void Open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return open_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

// Notes the reports in their order; the test waits for the n-th finished one.
class NotingListener : public LineListener {
  public:
    void JobStarted(const std::string& name) override { Note("started " + name); }
    void JobFinished(const std::string& name, bool stopped) override {
        Note("finished " + name + (stopped ? " stopped" : ""));
        const std::lock_guard lock(mutex_);
        ++finished_;
        changed_.notify_all();
    }
    void WaitFinished(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return finished_ >= count; });
    }
    std::vector<std::string> Reports() {
        const std::lock_guard lock(mutex_);
        return reports_;
    }

  private:
    void Note(const std::string& line) {
        const std::lock_guard lock(mutex_);
        reports_.push_back(line);
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> reports_;
    int finished_ = 0;
};

// A job talks on the settings the front end gave before it was submitted: neither a change
// made while it waits to run nor one made while it runs reaches it, and what it changes of its
// line stays its own.
TEST(LineSessionTest, AJobTakesTheSettingsOfItsSubmissionByValue) {
    NotingListener listener;
    LineSession session(&listener);
    Gate started;
    Gate gate;
    LineSettings seen;
    LineSettings seenLater;
    session.SetSettings({u"/dev/ttyUSB0", 38400, kLangChinesePrc});
    ASSERT_TRUE(session.Submit("first", [&] {
        started.Open();
        gate.Wait();
        seen = session.JobLine().settings;
        session.JobLine().settings.baudRate = 115200;  // as a speed change of the job
        return true;
    }));
    started.Wait();
    session.SetSettings({u"/dev/ttyS0", 9600, kLangEnglishUs});
    gate.Open();
    listener.WaitFinished(1);
    EXPECT_EQ(seen.port, u"/dev/ttyUSB0");
    EXPECT_EQ(seen.baudRate, 38400);
    EXPECT_EQ(seen.language, kLangChinesePrc);
    EXPECT_EQ(session.Settings().baudRate, 9600);

    ASSERT_TRUE(session.Submit("second", [&] {
        seenLater = session.JobLine().settings;
        return true;
    }));
    listener.WaitFinished(2);
    EXPECT_EQ(seenLater.port, u"/dev/ttyS0");
    EXPECT_EQ(seenLater.baudRate, 9600);
}

TEST(LineSessionTest, AJobSubmittedWhileOneRunsIsRefusedAndTheNextOneRunsAfter) {
    NotingListener listener;
    LineSession session(&listener);
    Gate gate;
    std::thread::id lineThread;
    ASSERT_TRUE(session.Submit("first", [&] {
        lineThread = std::this_thread::get_id();
        gate.Wait();
        return true;
    }));
    EXPECT_TRUE(session.Busy());
    bool secondRan = false;
    EXPECT_FALSE(session.Submit("second", [&] { return secondRan = true; }));
    gate.Open();
    listener.WaitFinished(1);
    EXPECT_FALSE(session.Busy());
    ASSERT_TRUE(session.Submit("third", [&] { return std::this_thread::get_id() == lineThread; }));
    listener.WaitFinished(2);
    EXPECT_FALSE(secondRan);
    EXPECT_NE(lineThread, std::this_thread::get_id());
    EXPECT_EQ(listener.Reports(), (std::vector<std::string>{"started first", "finished first",
                                                            "started third", "finished third"}));
}

// A stop asked after the submission but before the line thread began the job (the window
// closed just as its job was submitted) is the job's: it sees it from its first step.
TEST(LineSessionTest, AStopAskedBeforeTheJobBeginsIsNotLost) {
    NotingListener listener;
    LineSession session(&listener);
    Gate lineHeld;
    session.Loop().Post([&] { lineHeld.Wait(); });  // the line thread is still busy elsewhere
    bool stoppingAtStart = false;
    ASSERT_TRUE(session.Submit("all", [&] {
        stoppingAtStart = session.Stopping();
        return true;
    }));
    session.Stop();
    lineHeld.Open();
    listener.WaitFinished(1);
    EXPECT_TRUE(stoppingAtStart);
    EXPECT_EQ(listener.Reports(),
              (std::vector<std::string>{"started all", "finished all stopped"}));
    EXPECT_FALSE(session.Stopping());  // the next job starts afresh
}

// A transfer goes on after its start returned, until the engine says it is over; a stop
// meanwhile runs the stop handler on the line thread, and a stop without a job does nothing.
TEST(LineSessionTest, AJobThatGoesOnEndsWhenToldAndItsStopRunsTheHandler) {
    NotingListener listener;
    LineSession session(&listener);
    int handlerRuns = 0;
    bool handlerOnLine = false;
    session.SetStopHandler([&] {
        ++handlerRuns;
        handlerOnLine = session.OnLineThread();
        session.EndJob();  // as the engine's abort ends its job
    });
    session.Stop();
    ASSERT_TRUE(session.Submit("font", [] { return false; }));
    session.Loop().Post([] {});
    EXPECT_TRUE(session.Busy());
    session.Stop();
    session.Stop();  // asked twice: one handler run
    listener.WaitFinished(1);
    EXPECT_EQ(handlerRuns, 1);
    EXPECT_TRUE(handlerOnLine);
    EXPECT_EQ(listener.Reports(),
              (std::vector<std::string>{"started font", "finished font stopped"}));
}

// Destroyed with a job that goes on: the stop handler ends it, and what was posted runs first.
TEST(LineSessionTest, DestroyedDuringAJobStopsItAndRunsWhatWasPosted) {
    NotingListener listener;
    bool postedRan = false;
    {
        LineSession session(&listener);
        session.SetStopHandler([&] { session.EndJob(); });
        ASSERT_TRUE(session.Submit("picture", [] { return false; }));
        session.Loop().Post([&] { postedRan = true; });
    }
    EXPECT_TRUE(postedRan);
    EXPECT_EQ(listener.Reports(),
              (std::vector<std::string>{"started picture", "finished picture stopped"}));
}

// A front end without an event loop (the command line) makes what lives on the line thread
// there, and waits for the job's end, seeing what the job wrote once the wait says it is over.
TEST(LineSessionTest, AWaitForTheLineEndsWithTheJobAndCallsRunOnTheLineThread) {
    LineSession session;
    std::thread::id madeOn;
    session.CallOnLine([&] { madeOn = std::this_thread::get_id(); });
    EXPECT_NE(madeOn, std::this_thread::get_id());
    EXPECT_TRUE(session.WaitUntilIdle(std::chrono::milliseconds(0)));  // no job: at once

    Gate gate;
    std::thread::id ranOn;
    int result = 0;
    ASSERT_TRUE(session.Submit("fonts", [&] {
        ranOn = std::this_thread::get_id();
        gate.Wait();
        return false;  // goes on until EndJob
    }));
    EXPECT_FALSE(session.WaitUntilIdle(std::chrono::milliseconds(1)));
    gate.Open();
    EXPECT_FALSE(session.WaitUntilIdle(std::chrono::milliseconds(1)));  // still going on
    session.Loop().Post([&] {
        result = 42;
        session.EndJob();
    });
    EXPECT_TRUE(session.WaitUntilIdle(std::chrono::hours(1)));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(ranOn, madeOn);
}

TEST(TaskLoopTest, RunsTasksInTheirOrderThenDueTimersAndNotCancelledOnes) {
    TaskLoop loop;
    std::vector<int> ran;
    const TaskLoop::TimerId cancelled =
        loop.PostAfter(std::chrono::milliseconds(0), [&] { ran.push_back(9); });
    loop.PostAfter(std::chrono::milliseconds(0), [&] { ran.push_back(3); });
    loop.PostAfter(std::chrono::hours(1), [&] { ran.push_back(8); });
    loop.Post([&] { ran.push_back(1); });
    loop.Post([&] {
        ran.push_back(2);
        loop.Post([&] { ran.push_back(4); });  // posted while running: after those before it
    });
    // Every posted task goes before a timer that has fallen due.
    loop.Cancel(cancelled);
    EXPECT_EQ(loop.RunFor(std::chrono::nanoseconds(0)), 4);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(loop.RunFor(std::chrono::nanoseconds(0)), 0);  // the hour has not passed
}

TEST(TaskLoopTest, AWaitEndsWhenAnotherThreadPosts) {
    TaskLoop loop;
    bool ran = false;
    std::thread poster([&] { loop.Post([&] { ran = true; }); });
    while (!ran) {
        loop.RunFor(std::chrono::hours(1));  // ends as soon as the task is there
    }
    poster.join();
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace zoptra

#pragma once
// The line session: the one thread that talks to the display, and the jobs it runs one at a
// time. A job is a name and a function run on the line thread; the session reports when it
// starts and when it has finished to its listener, on the line thread, and never waits for
// whoever submitted it. A job submitted while another runs (or waits to run) is refused, so
// two commands never interleave on the line, whatever reached the front end.
//
// Stop() asks the running job to stop (the front end closes, the command line is
// interrupted): Stopping() stays true until that job has finished, however soon after its
// submission the request came, and the stop handler (the engine's abort) runs on the line
// thread. Plain C++: the front end needs no event loop of the session's kind.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "comm/Line.h"
#include "engine/TaskLoop.h"

namespace zoptra {

class LineListener {
  public:
    virtual ~LineListener() = default;
    // Both on the line thread; `stopped` when Stop was asked while the job ran.
    virtual void JobStarted(const std::string& name) = 0;
    virtual void JobFinished(const std::string& name, bool stopped) = 0;
};

class LineSession {
  public:
    // True when the job is over once its function returns; false when it goes on (a transfer
    // of the engine's queue) until EndJob.
    using Work = std::function<bool()>;

    explicit LineSession(LineListener* listener = nullptr);
    // Asks the job to stop, runs what was posted before, then ends the thread.
    ~LineSession();
    LineSession(const LineSession&) = delete;
    LineSession& operator=(const LineSession&) = delete;

    // Any thread. False, and nothing runs, while a job runs or waits to run.
    bool Submit(std::string name, Work work);
    // The line thread: the running job is over (one that went on after its function returned,
    // or one whose function ends it early). Later calls for the same job do nothing.
    void EndJob();

    // Any thread: asks the running job to stop. Nothing happens without a job.
    void Stop();
    bool Stopping() const { return stopping_.load(); }
    bool Busy() const { return busy_.load(); }
    // Any thread but the line thread: waits until no job runs, at most `longest`; true when
    // none runs. What the job did on the line thread is seen by the caller once it is true.
    bool WaitUntilIdle(std::chrono::milliseconds longest);

    // Runs on the line thread when Stop is asked while a job runs (set it before any job).
    void SetStopHandler(std::function<void()> onStop) { onStop_ = std::move(onStop); }

    // What runs on the line thread besides the jobs: the engine's receive notices, worker
    // results and watchdog, and the objects that live there being made and destroyed.
    TaskLoop& Loop() { return loop_; }
    bool OnLineThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    // Runs work on the line thread and waits for it (at once on the line thread): only for work
    // that never waits for the caller, such as making and destroying what lives there.
    void CallOnLine(const std::function<void()>& work);

    // The line's settings as the front end last gave them; a job takes them by value when it
    // is submitted, and finds them on JobLine() while it runs.
    LineSettings Settings() const;
    void SetSettings(const LineSettings& settings);

    // The line thread: the line the jobs talk on, its port handles included. What a job changes
    // of its settings (the speed a sweep found) is the job's; the front end learns it from the
    // job's outcome.
    Line& JobLine() { return line_; }

  private:
    void Main();
    void Finish(std::uint64_t job);

    LineListener* listener_;
    std::function<void()> onStop_;
    TaskLoop loop_;  // the line thread's loop
    mutable std::mutex mutex_;
    std::condition_variable idle_;  // under mutex_: the job has finished
    std::string jobName_;
    std::uint64_t lastJob_ = 0;     // the number of the job submitted last
    std::uint64_t runningJob_ = 0;  // the line thread's: the job whose function runs or ran last
    LineSettings settings_;
    Line line_;  // the line thread's
    std::atomic<bool> busy_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

}  // namespace zoptra

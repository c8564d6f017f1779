#pragma once
// The event loop of the thread that owns an engine: what the receive thread, the worker and the
// watchdog hand over waits here until that thread runs it, in the order it was handed over.
// Plain C++ (a mutex and a condition variable), so the engine needs no Qt event loop: the line
// session's thread runs one, and a program or test that drives an engine on its own thread runs
// the loop of that thread (ThreadTaskLoop) while it waits for the job.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

namespace zoptra {

class TaskLoop {
  public:
    using Task = std::function<void()>;
    using TimerId = std::uint64_t;

    TaskLoop() = default;
    TaskLoop(const TaskLoop&) = delete;
    TaskLoop& operator=(const TaskLoop&) = delete;

    // Any thread: `task` runs on the loop's thread, after everything posted before it.
    void Post(Task task);

    // Any thread: `task` runs once `delay` has passed (on the steady clock, as a timer of the
    // window system would), unless Cancel comes first. Ids are never reused.
    TimerId PostAfter(std::chrono::milliseconds delay, Task task);
    void Cancel(TimerId id);

    // The loop's thread: runs the tasks that are waiting and the timers that are due; when
    // there is none, waits for one up to `maxWait` (or until Wake). Returns how many ran.
    int RunFor(std::chrono::nanoseconds maxWait);

    // Any thread: a RunFor that waits returns now.
    void Wake();

  private:
    using Timers = std::multimap<std::chrono::steady_clock::time_point, std::pair<TimerId, Task>>;
    bool TakeNext(Task& task);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Task> tasks_;
    Timers timers_;
    TimerId nextTimer_ = 1;
    bool woken_ = false;
};

// The loop of the calling thread: the one given to RunOnThisThread, or else one made on first
// use. An engine posts to the loop of the thread that created it.
TaskLoop& ThreadTaskLoop();
// Makes `loop` the calling thread's loop (a thread that owns its loop, such as the line
// session's); call it before anything asks for the thread's loop.
void UseOnThisThread(TaskLoop& loop);

}  // namespace zoptra

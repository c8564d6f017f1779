#pragma once
// The queue's watchdog `timOut`: armed again after every request answered, stopped at the end
// of an item; when it runs out the job ends with "Time Out!". The tool's one is a single-shot
// timer of the engine's thread loop (TaskLoop); tests put one in its place that they run out
// themselves, so that no test depends on how fast a loaded machine is.

#include <chrono>
#include <functional>
#include <memory>

namespace zoptra {

class WatchdogTimer {
  public:
    virtual ~WatchdogTimer() = default;
    // What runs on the engine's thread when the time is up.
    virtual void SetExpired(std::function<void()> expired) = 0;
    // (Re)starts the count from now.
    virtual void Start(std::chrono::milliseconds interval) = 0;
    virtual void Stop() = 0;
};

class TaskLoop;

// A single-shot timer of `loop`, which must outlive it; it expires on the loop's thread.
std::unique_ptr<WatchdogTimer> MakeLoopWatchdog(TaskLoop& loop);

}  // namespace zoptra

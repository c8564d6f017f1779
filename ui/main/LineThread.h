#pragma once
// The window's way to its line session while its handlers still read as one sequence: every
// exchange the window starts runs on the session's line thread (where the engine lives), and
// the window's own event loop goes on meanwhile, so it keeps painting and answering while the
// display is waited for.

#include <atomic>
#include <functional>
#include <memory>

namespace zoptra {

class LineSession;

class LineThread {
  public:
    LineThread();   // starts the line session and its thread
    ~LineThread();  // ends the session's thread; nothing may run on it any more
    LineThread(const LineThread&) = delete;
    LineThread& operator=(const LineThread&) = delete;

    // Runs `work` on the line thread and returns when it is done. The calling thread runs its
    // own event loop meanwhile (a local one), so queued calls to it (the engine's progress, its
    // boxes) are handled while the work waits on the line. On the line thread itself the work
    // runs at once.
    void Run(const std::function<void()>& work);

    // Runs `work` on the line thread and blocks until it is done, without an event loop. Only
    // for work that never waits for the caller's thread: building and destroying the objects
    // that live on the line thread.
    void Call(const std::function<void()>& work);

    // Queues `work` on the line thread and returns at once.
    void Post(std::function<void()> work);

    // True while a Run is in progress.
    bool Busy() const { return running_.load() > 0; }

  private:
    std::unique_ptr<LineSession> session_;
    std::atomic<int> running_{0};
};

}  // namespace zoptra

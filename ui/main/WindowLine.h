#pragma once
// The window's side of its line session. A handler submits a job (a name, the work on the line
// thread, and what the window does with the outcome) and returns; the session runs the work on
// its line thread, and the outcome and every report of the job reach the window's thread as
// queued calls, so the window's event loop is never re-entered and the line thread never waits
// for the window. While a job runs (from its submission until its outcome has been handled) a
// second submission is refused, whatever it came from; `busyChanged` drives the window's lock.
// A stop (the window closes) belongs to the job it was asked for, and the window closes on that
// job's outcome.

#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/LineSession.h"

namespace zoptra {

class WindowLine : public LineListener {
  public:
    // `busyChanged` runs on the window's thread as the line becomes busy and idle again.
    explicit WindowLine(std::function<void(bool busy)> busyChanged);
    // Stops the job, lets the line thread run what was posted, ends it; nothing reaches the
    // window afterwards.
    ~WindowLine() override;
    WindowLine(const WindowLine&) = delete;
    WindowLine& operator=(const WindowLine&) = delete;

    // The window's thread. False when refused (a job runs). `work` runs on the line thread;
    // `then` on the window's thread once it is over.
    bool Submit(std::string name, std::function<void()> work, std::function<void()> then = {});
    // A transfer of the engine: `start` runs on the line thread and tells whether the job goes
    // on; it is over at EndTransfer (the engine's JobFinished, on the line thread).
    bool SubmitTransfer(std::string name, std::function<bool()> start,
                        std::function<void()> then = {});
    void EndTransfer();

    // The window's thread: busy from a submission accepted until its `then` has run.
    bool Busy() const { return busy_; }
    // The window's thread: where the line goes (the chosen port, the speed, the window's
    // language). Each job gets a copy as it is submitted.
    LineSettings& Settings() { return settings_; }
    const LineSettings& Settings() const { return settings_; }
    // The line thread: the line the jobs talk on (see LineSession::JobLine).
    Line& JobLine() { return session_.JobLine(); }
    // Asks the job to stop (see LineSession::Stop); any thread.
    void Stop() { session_.Stop(); }
    // True on the line thread while the job is asked to stop.
    bool Stopping() const { return session_.Stopping(); }
    void SetStopHandler(std::function<void()> onStop) {
        session_.SetStopHandler(std::move(onStop));
    }

    // To the window's thread (queued; dropped once the window line is gone), from any thread.
    void ToWindow(std::function<void()> call);
    // To the line thread: queued, or run there and waited for (only for work that never waits
    // for the window: making and destroying what lives on the line thread).
    void ToLine(std::function<void()> work);
    void CallOnLine(const std::function<void()>& work);

    // LineListener (the line thread)
    void JobStarted(const std::string& name) override;
    void JobFinished(const std::string& name, bool stopped) override;

  private:
    void Accepted();
    void RunPosted();

    std::function<void(bool)> busyChanged_;
    std::unique_ptr<QObject> receiver_;  // lives on the window's thread
    // The calls for the window's thread in their order. They cross under this lock, not only
    // through Qt's queue, so that the hand-over is one a thread checker sees.
    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;
    std::function<void()> then_;  // the job's, the window's thread only
    bool busy_ = false;
    LineSettings settings_;  // the window's thread only
    LineSession session_;    // last: its thread ends first
};

}  // namespace zoptra

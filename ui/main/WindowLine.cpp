#include "ui/main/WindowLine.h"

#include <mutex>

namespace zoptra {

WindowLine::WindowLine(std::function<void(bool busy)> busyChanged)
    : busyChanged_(std::move(busyChanged)),
      receiver_(std::make_unique<QObject>()),
      session_(this) {}

WindowLine::~WindowLine() {
    // The session (declared last) is destroyed first and joins its thread; what it posted to the
    // receiver afterwards is dropped with the receiver.
    session_.Stop();
}

bool WindowLine::Submit(std::string name, std::function<void()> work, std::function<void()> then) {
    return SubmitTransfer(
        std::move(name),
        [work = std::move(work)] {
            work();
            return false;
        },
        std::move(then));
}

bool WindowLine::SubmitTransfer(std::string name, std::function<bool()> start,
                                std::function<void()> then) {
    if (busy_) {
        return false;
    }
    session_.SetSettings(settings_);
    if (!session_.Submit(std::move(name), [start = std::move(start)] { return !start(); })) {
        return false;
    }
    then_ = std::move(then);
    Accepted();
    return true;
}

void WindowLine::Accepted() {
    busy_ = true;
    if (busyChanged_) {
        busyChanged_(true);
    }
}

void WindowLine::EndTransfer() {
    session_.EndJob();
}

void WindowLine::ToWindow(std::function<void()> call) {
    {
        const std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(call));
    }
    QMetaObject::invokeMethod(
        receiver_.get(), [this] { RunPosted(); }, Qt::QueuedConnection);
}

void WindowLine::RunPosted() {
    // One call a wake-up, so that a call that opens a box lets the later ones wait for it in
    // their order, as queued calls do.
    std::function<void()> call;
    {
        const std::lock_guard lock(postedMutex_);
        if (posted_.empty()) {
            return;
        }
        call = std::move(posted_.front());
        posted_.pop_front();
    }
    call();
}

void WindowLine::ToLine(std::function<void()> work) {
    session_.Loop().Post(std::move(work));
}

void WindowLine::CallOnLine(const std::function<void()>& work) {
    session_.CallOnLine(work);
}

void WindowLine::JobStarted(const std::string& name) {
    (void)name;
}

void WindowLine::JobFinished(const std::string& name, bool stopped) {
    (void)name;
    (void)stopped;
    // A job that moved the line's speed (Connect's sweep, a speed command of the setting
    // dispatch) leaves the window's line at it, as the next job's speed.
    const std::int32_t speed = session_.JobLine().settings.baudRate;
    // After every report the job posted: the window sees them first.
    ToWindow([this, speed] {
        settings_.baudRate = speed;
        busy_ = false;
        std::function<void()> then = std::move(then_);
        then_ = nullptr;
        if (busyChanged_) {
            busyChanged_(false);
        }
        if (then) {
            then();
        }
    });
}

}  // namespace zoptra

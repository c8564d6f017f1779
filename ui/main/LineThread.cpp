#include "ui/main/LineThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/LineSession.h"

namespace zoptra {

LineThread::LineThread() : session_(std::make_unique<LineSession>()) {}

LineThread::~LineThread() = default;

void LineThread::Run(const std::function<void()>& work) {
    if (session_->OnLineThread()) {
        work();
        return;
    }
    ++running_;
    // Shared with the line thread: once the caller has seen `done` under the lock, nothing
    // more is posted to its loop, so the loop can go.
    struct Waiter {
        std::mutex mutex;
        bool done = false;
        QEventLoop* loop = nullptr;
    };
    QEventLoop loop;
    auto waiter = std::make_shared<Waiter>();
    waiter->loop = &loop;
    session_->Loop().Post([&work, waiter] {
        work();
        const std::lock_guard lock(waiter->mutex);
        waiter->done = true;
        if (waiter->loop != nullptr) {
            QEventLoop* waiting = waiter->loop;
            QMetaObject::invokeMethod(
                waiting, [waiting] { waiting->quit(); }, Qt::QueuedConnection);
        }
    });
    // The loop runs at least until the quit that the work posts last, so whatever the work
    // queued for this thread before it (progress, the speed being tried) has been handled when
    // Run returns.
    for (;;) {
        if (loop.exec() < 0) {
            // The application is ending and local loops return at once: the work is still
            // served (its queued calls to this thread included), only less promptly.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::yield();
        }
        const std::lock_guard lock(waiter->mutex);
        if (waiter->done) {
            waiter->loop = nullptr;
            break;
        }
    }
    // The quit that woke the loop may still be queued; it must not outlive the loop.
    QCoreApplication::removePostedEvents(&loop);
    --running_;
}

void LineThread::Call(const std::function<void()>& work) {
    if (session_->OnLineThread()) {
        work();
        return;
    }
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    session_->Loop().Post([&] {
        work();
        const std::lock_guard lock(mutex);
        done = true;
        doneChanged.notify_all();
    });
    std::unique_lock lock(mutex);
    doneChanged.wait(lock, [&] { return done; });
}

void LineThread::Post(std::function<void()> work) {
    session_->Loop().Post(std::move(work));
}

}  // namespace zoptra

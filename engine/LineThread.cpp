#include "engine/LineThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <mutex>
#include <thread>

namespace zoptra {

LineThread::LineThread()
    : thread_(std::make_unique<QThread>()), context_(std::make_unique<QObject>()) {
    thread_->setObjectName(QStringLiteral("zoptra-line"));
    context_->moveToThread(thread_.get());
    thread_->start();
}

LineThread::~LineThread() {
    // The context is deleted on the line thread, where it lives, before that thread ends.
    QObject* context = context_.release();
    QMetaObject::invokeMethod(
        context, [context] { delete context; }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
}

void LineThread::Run(const std::function<void()>& work) {
    if (QThread::currentThread() == thread_.get()) {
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
    QMetaObject::invokeMethod(
        context_.get(),
        [&work, waiter] {
            work();
            const std::lock_guard lock(waiter->mutex);
            waiter->done = true;
            if (waiter->loop != nullptr) {
                QEventLoop* waiting = waiter->loop;
                QMetaObject::invokeMethod(
                    waiting, [waiting] { waiting->quit(); }, Qt::QueuedConnection);
            }
        },
        Qt::QueuedConnection);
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
    if (QThread::currentThread() == thread_.get()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(
        context_.get(), [&work] { work(); }, Qt::BlockingQueuedConnection);
}

void LineThread::Post(std::function<void()> work) {
    QMetaObject::invokeMethod(context_.get(), std::move(work), Qt::QueuedConnection);
}

}  // namespace zoptra

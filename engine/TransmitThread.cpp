#include "engine/TransmitThread.h"

#include "engine/DisplayLine.h"

namespace zoptra {

TTransmitThread::TTransmitThread(DisplayLine& line, std::function<void(RxNotice)> notify)
    : line_(line), notify_(std::move(notify)) {}

TTransmitThread::~TTransmitThread() {
    Stop();
}

void TTransmitThread::Start() {
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Execute(); });
    }
}

void TTransmitThread::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

void TTransmitThread::HandoverDone() {
    {
        std::lock_guard lock(mutex_);
        handedOver_ = true;
    }
    changed_.notify_all();
}

bool TTransmitThread::WaitForHandover() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return handedOver_ || stop_; });
    if (stop_) {
        return false;
    }
    handedOver_ = false;
    return true;
}

bool TTransmitThread::Stopping() {
    std::lock_guard lock(mutex_);
    return stop_;
}

// The handover is taken before the port wait (not after it), so that the wait after a
// notification sees only bytes that the handler has not read yet.
void TTransmitThread::Execute() {
    for (;;) {
        if (!WaitForHandover()) {
            return;
        }
        PortWaitResult waited = PortWaitResult::TimedOut;
        while (waited == PortWaitResult::TimedOut) {
            if (Stopping()) {
                return;
            }
            waited = line_.WaitReadable(kWaitSlice);
        }
        if (Stopping()) {
            return;
        }
        if (waited == PortWaitResult::HungUp) {
            notify_(RxNotice::LineClosed);
            return;
        }
        notify_(RxNotice::BytesWaiting);
    }
}

}  // namespace zoptra

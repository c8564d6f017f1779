#include "engine/TaskLoop.h"

namespace zoptra {

void TaskLoop::Post(Task task) {
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    changed_.notify_all();
}

TaskLoop::TimerId TaskLoop::PostAfter(std::chrono::milliseconds delay, Task task) {
    TimerId id = 0;
    {
        const std::lock_guard lock(mutex_);
        id = nextTimer_++;
        timers_.emplace(std::chrono::steady_clock::now() + delay,
                        std::make_pair(id, std::move(task)));
    }
    changed_.notify_all();
    return id;
}

void TaskLoop::Cancel(TimerId id) {
    const std::lock_guard lock(mutex_);
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->second.first == id) {
            timers_.erase(it);
            return;
        }
    }
}

void TaskLoop::Wake() {
    {
        const std::lock_guard lock(mutex_);
        woken_ = true;
    }
    changed_.notify_all();
}

// Under the lock: the next task posted, or else the first timer that is due.
bool TaskLoop::TakeNext(Task& task) {
    if (!tasks_.empty()) {
        task = std::move(tasks_.front());
        tasks_.pop_front();
        return true;
    }
    if (!timers_.empty() && timers_.begin()->first <= std::chrono::steady_clock::now()) {
        task = std::move(timers_.begin()->second.second);
        timers_.erase(timers_.begin());
        return true;
    }
    return false;
}

int TaskLoop::RunFor(std::chrono::nanoseconds maxWait) {
    const auto until = std::chrono::steady_clock::now() + maxWait;
    int ran = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        Task task;
        if (TakeNext(task)) {
            lock.unlock();
            task();
            ++ran;
            lock.lock();
            continue;
        }
        if (ran > 0 || woken_) {
            break;
        }
        auto wakeAt = until;
        if (!timers_.empty() && timers_.begin()->first < wakeAt) {
            wakeAt = timers_.begin()->first;
        }
        if (std::chrono::steady_clock::now() >= until) {
            break;
        }
        changed_.wait_until(lock, wakeAt);
    }
    woken_ = false;
    return ran;
}

namespace {
thread_local TaskLoop* gThreadLoop = nullptr;
}  // namespace

TaskLoop& ThreadTaskLoop() {
    if (gThreadLoop == nullptr) {
        thread_local TaskLoop own;
        gThreadLoop = &own;
    }
    return *gThreadLoop;
}

void UseOnThisThread(TaskLoop& loop) {
    gThreadLoop = &loop;
}

}  // namespace zoptra

#include "engine/LineSession.h"

namespace zoptra {

LineSession::LineSession(LineListener* listener) : listener_(listener) {
    thread_ = std::thread([this] {
        UseOnThisThread(loop_);
        Main();
    });
}

LineSession::~LineSession() {
    Stop();
    loop_.Post([this] { quit_ = true; });
    thread_.join();
}

void LineSession::Main() {
    while (!quit_) {
        loop_.RunFor(std::chrono::seconds(1));
    }
}

bool LineSession::Submit(std::string name, Work work) {
    std::uint64_t job = 0;
    LineSettings settings;
    {
        const std::lock_guard lock(mutex_);
        if (busy_ || quit_) {
            return false;
        }
        busy_ = true;
        stopping_ = false;  // a request for an earlier job is void; one for this job is kept
        jobName_ = name;
        job = ++lastJob_;
        settings = settings_;
    }
    loop_.Post([this, job, settings = std::move(settings), name = std::move(name),
                work = std::move(work)] {
        runningJob_ = job;
        line_.settings = settings;
        if (listener_ != nullptr) {
            listener_->JobStarted(name);
        }
        if (work()) {
            Finish(job);
        }
    });
    return true;
}

void LineSession::EndJob() {
    Finish(runningJob_);
}

void LineSession::Finish(std::uint64_t job) {
    std::string name;
    bool stopped = false;
    {
        const std::lock_guard lock(mutex_);
        if (!busy_ || job != lastJob_) {
            return;  // this job has finished already
        }
        name = jobName_;
        stopped = stopping_;
        busy_ = false;
        stopping_ = false;
        idle_.notify_all();
    }
    if (listener_ != nullptr) {
        listener_->JobFinished(name, stopped);
    }
}

void LineSession::Stop() {
    {
        const std::lock_guard lock(mutex_);
        if (!busy_ || stopping_) {
            return;
        }
        stopping_ = true;
    }
    if (onStop_) {
        loop_.Post([this] {
            if (busy_ && onStop_) {
                onStop_();
            }
        });
    }
}

bool LineSession::WaitUntilIdle(std::chrono::milliseconds longest) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, longest, [this] { return !busy_; });
}

void LineSession::CallOnLine(const std::function<void()>& work) {
    if (OnLineThread()) {
        work();
        return;
    }
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    loop_.Post([&] {
        work();
        const std::lock_guard lock(mutex);
        done = true;
        doneChanged.notify_all();
    });
    std::unique_lock lock(mutex);
    doneChanged.wait(lock, [&] { return done; });
}

LineSettings LineSession::Settings() const {
    const std::lock_guard lock(mutex_);
    return settings_;
}

void LineSession::SetSettings(const LineSettings& settings) {
    const std::lock_guard lock(mutex_);
    settings_ = settings;
}

}  // namespace zoptra

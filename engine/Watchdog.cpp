#include "engine/Watchdog.h"

#include <memory>

#include "engine/TaskLoop.h"

namespace zoptra {
namespace {

// A timer of the loop; a restart cancels the pending expiry and posts a new one.
class LoopWatchdog : public WatchdogTimer {
  public:
    explicit LoopWatchdog(TaskLoop& loop) : loop_(loop) {}
    ~LoopWatchdog() override { Stop(); }
    LoopWatchdog(const LoopWatchdog&) = delete;
    LoopWatchdog& operator=(const LoopWatchdog&) = delete;

    void SetExpired(std::function<void()> expired) override { expired_ = std::move(expired); }
    void Start(std::chrono::milliseconds interval) override {
        Stop();
        timer_ = loop_.PostAfter(interval, [this] {
            timer_ = 0;
            if (expired_) {
                expired_();
            }
        });
    }
    void Stop() override {
        if (timer_ != 0) {
            loop_.Cancel(timer_);
            timer_ = 0;
        }
    }

  private:
    TaskLoop& loop_;
    TaskLoop::TimerId timer_ = 0;
    std::function<void()> expired_;
};

}  // namespace

std::unique_ptr<WatchdogTimer> MakeLoopWatchdog(TaskLoop& loop) {
    return std::make_unique<LoopWatchdog>(loop);
}

}  // namespace zoptra

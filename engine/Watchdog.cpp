#include "engine/Watchdog.h"

#include <QTimer>

namespace zoptra {
namespace {

class QtWatchdog : public WatchdogTimer {
  public:
    QtWatchdog() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            if (expired_) {
                expired_();
            }
        });
    }
    void SetExpired(std::function<void()> expired) override { expired_ = std::move(expired); }
    void Start(std::chrono::milliseconds interval) override {
        timer_.stop();
        timer_.setInterval(interval);
        timer_.start();
    }
    void Stop() override { timer_.stop(); }

  private:
    QTimer timer_;
    std::function<void()> expired_;
};

}  // namespace

std::unique_ptr<WatchdogTimer> MakeQtWatchdog() {
    return std::make_unique<QtWatchdog>();
}

}  // namespace zoptra

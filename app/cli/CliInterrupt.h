#pragma once
// SIGINT and SIGTERM while a transfer runs. The handler only writes the signal's number into a
// pipe (all it may do); a QSocketNotifier on the engine's thread reads it and calls the
// callback there, which breaks the job off. The previous handlers come back when the watch
// ends. One watch at a time.

#include <functional>
#include <memory>

class QSocketNotifier;

namespace zoptra::cli {

class InterruptWatch {
  public:
    // onSignal gets SIGINT or SIGTERM, on the thread that made the watch.
    explicit InterruptWatch(std::function<void(int)> onSignal);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // The first signal seen, 0 when none.
    int Signal() const { return signal_; }

  private:
    void Drain();

    std::function<void(int)> onSignal_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    int signal_ = 0;
};

// "SIGINT", "SIGTERM".
const char* SignalName(int signal);

}  // namespace zoptra::cli

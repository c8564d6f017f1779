#pragma once
// TTransmitThread: while an item goes out by block requests, this thread waits for received
// bytes on the display port and wakes the engine's thread; it never reads the port.
//
// Handover: before each notification the thread waits until the engine has finished with the
// previous one (HandoverDone), so at most one notification is outstanding. The engine's
// handler reads, reassembles, answers and only then hands over again.
//
// Stop is cooperative: it wakes the thread from either wait and joins it; the port wait is
// sliced so that a stop is seen within one slice. A hung-up line is reported once and ends the
// thread, so a line that is gone never makes it spin.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zoptra {

class DisplayLine;

enum class RxNotice {
    BytesWaiting,  // the port has bytes to read
    LineClosed,    // the line hung up; nothing more will come
};

class TTransmitThread {
  public:
    // notify runs on this thread; it must only post to the engine's thread.
    TTransmitThread(DisplayLine& line, std::function<void(RxNotice)> notify);
    ~TTransmitThread();
    TTransmitThread(const TTransmitThread&) = delete;
    TTransmitThread& operator=(const TTransmitThread&) = delete;

    void Start();
    // Wakes the thread from its waits and joins it; safe to call twice.
    void Stop();
    // The engine has finished with the last notification.
    void HandoverDone();

    static constexpr std::chrono::milliseconds kWaitSlice{20};

  private:
    void Execute();
    bool WaitForHandover();  // false when stopped
    bool Stopping();

    DisplayLine& line_;
    std::function<void(RxNotice)> notify_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool handedOver_ = true;  // the handover event, signalled at start
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace zoptra

#pragma once
// A scripted serial line for tests: CommOpen on one of its paths gives a port object that reads
// what the test fed, records what was written, and can hang up, stall, refuse or fail.
// Times are on ActiveClock(), so a ManualClock runs seconds of waiting in microseconds.
// Linked only into tests (library zoptra_comm_testing).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "comm/PortOpener.h"
#include "comm/SerialPort.h"
#include "core/Clock.h"

namespace zoptra {

class FakeSerialLine {
  public:
    using WriteHook = std::function<void(FakeSerialLine& line, std::string_view written)>;

    explicit FakeSerialLine(std::string path);

    const std::string& Path() const { return path_; }

    // Bytes that are waiting from now on.
    void FeedReceived(std::string_view bytes);
    // Bytes that start waiting once ActiveClock() has moved delay past its present reading.
    void FeedAfter(std::chrono::nanoseconds delay, std::string_view bytes);
    // Called after every write with the bytes written (plays the display's side).
    void OnWrite(WriteHook hook);

    std::string Written() const;              // every byte written, in order
    std::vector<std::string> Writes() const;  // one entry per write
    void ClearWritten();
    std::size_t PendingBytes() const;  // fed (due or not) and not yet read
    int ReadCalls() const;

    std::int32_t BaudRate() const;                // the speed last set
    std::vector<std::int32_t> BaudRates() const;  // every speed set, the open included
    bool IsOpen() const;
    int OpenCount() const;  // successful opens so far

    // Faults.
    void HangUp();                            // reads end, writes fail, waits return HungUp
    void StallWrites(bool on);                // writes wait out their bound and time out
    void FailWrites(PortWriteResult result);  // Written restores normal writes
    void FailOpens(PortOpenFailure failure, int systemError = 0);  // None restores normal opens

  private:
    friend class FakeSerialPort;
    friend class ScopedFakePorts;

    struct Chunk {
        Clock::time_point due;
        std::string bytes;
    };

    PortOpenOutcome Open(std::int32_t baudRate);
    void MoveDueChunksLocked();
    Clock::time_point NextDueLocked() const;

    std::string path_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::string waiting_;
    std::deque<Chunk> scheduled_;
    std::vector<std::string> writes_;
    std::vector<std::int32_t> baudRates_;
    WriteHook hook_;
    bool open_ = false;
    bool hungUp_ = false;
    bool stallWrites_ = false;
    int openCount_ = 0;
    int readCalls_ = 0;
    PortWriteResult writeFailure_ = PortWriteResult::Written;
    PortOpenFailure openFailure_ = PortOpenFailure::None;
    int openErrno_ = 0;
};

// Installs an opener that knows only the lines added here (any other path: NotFound), for the
// lifetime of the object. A line opens once at a time: a second open gives Busy.
class ScopedFakePorts {
  public:
    ScopedFakePorts();
    ~ScopedFakePorts();
    ScopedFakePorts(const ScopedFakePorts&) = delete;
    ScopedFakePorts& operator=(const ScopedFakePorts&) = delete;

    FakeSerialLine& Add(const std::string& path);
    FakeSerialLine& Line(const std::string& path);

  private:
    std::map<std::string, std::unique_ptr<FakeSerialLine>> lines_;
    std::unique_ptr<ScopedPortOpener> guard_;
};

}  // namespace zoptra

#pragma once
// The virtual display on a line in memory: the display's own state machine (DisplaySimulator)
// behind a port object that CommOpen hands out. What the tool writes at the display's speed
// goes into the display; its answers arrive at their times on the active clock, and only while
// the tool's port runs at the speed they were sent at (bytes at another speed are lost, as on
// a real line). A display that drops the line hangs the port up when that moment comes.
//
// Time is whatever clock the test installed, so time-outs of seconds take microseconds.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "comm/PortOpener.h"
#include "core/Clock.h"
#include "tools/vdisplay/DisplaySimulator.h"

namespace zoptra::faults {

class SimulatedLine {
  public:
    SimulatedLine(std::string path, DisplaySimulatorOptions options);
    ~SimulatedLine();
    SimulatedLine(const SimulatedLine&) = delete;
    SimulatedLine& operator=(const SimulatedLine&) = delete;

    const std::string& Path() const { return path_; }
    bool IsOpen() const;
    int OpenCount() const;

    // Reads of the display's state (under the line's lock).
    unsigned DisplayBaud() const;
    TransferPhase Phase() const;
    std::map<std::uint32_t, std::string> Flash() const;
    std::map<std::string, std::string> Files() const;
    DisplayScreen Screen() const;
    unsigned FirmwareVersion() const;
    DisplayKeys Keys() const;
    TDisplayInfo Settings() const;

    // The cable is pulled once the tool has written this many more bytes (a line fault, not
    // the display's): the port hangs up in the middle of that write.
    void CutAfterWrittenBytes(std::size_t bytes);
    // Bytes that arrive at the tool now, whatever the display is doing (noise, or the start
    // of a frame the display never finished).
    void InjectTowardsTool(std::string_view bytes);

  private:
    class Port;
    struct Answer {
        Clock::time_point due;
        std::string bytes;
        unsigned baud = 0;
        bool closeLine = false;
    };

    PortOpenOutcome Open(std::int32_t baud);
    void DeliverDueLocked();
    void TakeWriteLocked(std::string_view data);

    std::string path_;
    mutable std::mutex mutex_;
    DisplaySimulator display_;
    std::deque<Answer> scheduled_;
    std::string waiting_;
    unsigned portBaud_ = 0;
    bool open_ = false;
    bool hungUp_ = false;
    int opens_ = 0;
    std::optional<std::size_t> cutAfter_;
    std::unique_ptr<ScopedPortOpener> guard_;
};

}  // namespace zoptra::faults

#pragma once
// The worker of the make-file flow (SendWholeFile): writes the item as raw pieces of 256 bytes
// back to back (the last one shorter, empty when the size is a multiple of 256), waits 500 ms
// and judges the display's CRC report.
//
// The display can report only once the last byte has crossed the line. A driver that takes the
// bytes faster than the line carries them (a large kernel or adapter buffer, a pseudo-terminal)
// would let the report be judged too early, so before the 500 ms the worker also waits until the
// line has had time for every byte at its speed (10 bits a byte) since the first piece, or
// until the report has begun to arrive, whichever comes first. Its steps
// go to the engine's thread through the callbacks, which must only post there. The data must stay
// unchanged until the worker is joined.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "core/Clock.h"

namespace zoptra {

class DisplayLine;

enum class FileOutcome {
    Confirmed,   // the report equals the CRC of the item
    Failed,      // a wrong report, a late one or none
    LineClosed,  // the line hung up: the job cannot go on
    Stopped,     // Stop() was called
};

class FileSender {
  public:
    struct Callbacks {
        std::function<void(int piecesWritten)> step;
        std::function<void(FileOutcome)> finished;
    };

    // lineBaud: the speed of the line while the file goes out.
    FileSender(DisplayLine& line, std::string_view data, std::uint16_t crc, std::int32_t lineBaud,
               Callbacks callbacks);
    ~FileSender();
    FileSender(const FileSender&) = delete;
    FileSender& operator=(const FileSender&) = delete;

    static constexpr std::chrono::milliseconds kWireSlice{5};

    void Start();
    // Asks the worker to stop after the piece in hand and joins it.
    void Stop();

    // When the first piece went out, and how many bytes have been written since (all of them
    // once Stop has returned).
    Clock::time_point StartTime() const {
        return Clock::time_point(Clock::duration(start_.load()));
    }
    std::size_t BytesWritten() const { return written_.load(); }

  private:
    FileOutcome SendWholeFile();
    // Sleeps until the line can have carried every byte written since `start`; false when
    // stopped meanwhile.
    bool WaitForTheWire(Clock::time_point start);

    DisplayLine& line_;
    std::string_view data_;
    std::uint16_t crc_;
    std::int32_t lineBaud_;
    Callbacks callbacks_;
    std::atomic<bool> stop_{false};
    std::atomic<Clock::duration::rep> start_{0};
    std::atomic<std::size_t> written_{0};
    std::thread thread_;
};

}  // namespace zoptra

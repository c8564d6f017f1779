#pragma once
// The worker of the make-file flow (SendWholeFile): writes the item as raw pieces of 256 bytes
// back to back (the last one shorter, empty when the size is a multiple of 256), waits 500 ms
// and judges the display's CRC report. Its steps go to the engine's thread through the
// callbacks, which must only post there. The data must stay unchanged until the worker is
// joined.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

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

    FileSender(DisplayLine& line, std::string_view data, std::uint16_t crc, Callbacks callbacks);
    ~FileSender();
    FileSender(const FileSender&) = delete;
    FileSender& operator=(const FileSender&) = delete;

    void Start();
    // Asks the worker to stop after the piece in hand and joins it.
    void Stop();

  private:
    FileOutcome SendWholeFile();

    DisplayLine& line_;
    std::string_view data_;
    std::uint16_t crc_;
    Callbacks callbacks_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace zoptra

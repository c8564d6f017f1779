#pragma once
// The transfer engine: the download queue, its receive path and worker, the watchdog and the
// jobs that start the queue. Lives on the thread that creates it, which must run that thread's
// TaskLoop (engine/TaskLoop.h; a line session's thread does): the receive thread and the worker
// post their results to that loop, and the watchdog is a timer of that loop.
//
// A job start returns false when the job ended at once (the host has then already seen the
// box and JobFinished); true when the queue runs, and JobFinished follows later from the
// loop. One job at a time: a start while a job runs, a picture job without slots and an
// unknown model or item row return false and do nothing (no box, no JobFinished).

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "engine/AllDownload.h"
#include "engine/DownloadState.h"
#include "engine/EngineHost.h"

namespace zoptra {

class DisplayLine;
struct Line;
class WatchdogTimer;

class Engine {
  public:
    // The tool's engine: the display port of the protocol layer on line, which outlives it.
    Engine(EngineHost& host, Line& line);
    // An engine on another line (tests).
    Engine(EngineHost& host, std::unique_ptr<DisplayLine> line);
    // ... and another watchdog timer (tests run it out themselves).
    Engine(EngineHost& host, std::unique_ptr<DisplayLine> line,
           std::unique_ptr<WatchdogTimer> watchdog);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The picture "Download": the slots (73 to 86) the window has marked (ticked, holding a
    // picture of the operator's). An empty list does nothing and says nothing.
    bool StartPictureDownload(int modelRow, const std::vector<int>& slotTags);

    // The service tab's "Download": one item (row 0 to 92 of the item table) from the file
    // the host reports as chosen (a picture row takes the slot's picture instead).
    bool StartSingleDownload(int modelRow, int itemRow);

    // "Font Download": every built-in font and the character table "big52gbk".
    bool StartFontDownload(int modelRow);

    // "Update": asks "Do you want to upgrade the firmware?" first.
    bool StartFirmwareUpdate(int modelRow);

    // "All Download" without its opening question and final box (see RunAllDownload); keeps
    // the report as the job report that a later time-out shows. Runs inside the call; when
    // BreakOffAllDownload was called meanwhile, or `stop` says so (the line session's stop,
    // which may come before the call), it stops between two commands and its wait in progress
    // gives up at the next probe, and the report holds the lines of the commands sent.
    AllDownloadReport AllDownload(const TDisplayInfo& info, std::function<bool()> stop = {});
    // Asks the All Download in progress to stop before its next command; a wait for the
    // display in progress gives up at its next probe. Any thread; the request ends with that
    // All Download.
    void BreakOffAllDownload();

    // Ends the running job at once, as the operator asked (the window closes, the command line
    // is interrupted): the receive thread or the worker stops, the display and the port go back
    // to the operator's speed, the port closes, the window is enabled, and the job
    // ends as Failed with "Download interrupted!" (an error line in the log, no box). Does
    // nothing when no job runs. Call it on the engine's thread.
    void Abort();

    // True while a job runs (between a start that returned true and its JobFinished). Any
    // thread.
    bool IsBusy() const;
    const DownloadState& State() const;

    // The watchdog's interval (10000 ms unless a test shortens it).
    void SetWatchdogInterval(std::chrono::milliseconds interval);

    class Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace zoptra

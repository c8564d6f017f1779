#pragma once
// The download queue: NextDownload and its three flows, the receive path's dispatch
// (TransmitSwap, TransmitExp), the watchdog and the ends of a job. Lives on the engine's thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/DownloadState.h"
#include "engine/EngineHost.h"
#include "engine/FileSender.h"
#include "engine/FrameReader.h"
#include "engine/TaskLoop.h"
#include "engine/TransmitThread.h"
#include "engine/Watchdog.h"

namespace zoptra {

class DisplayLine;

class DownloadQueue {
  public:
    // On the loop of the calling thread, with the tool's watchdog timer or another one (tests).
    DownloadQueue(EngineHost& host, DisplayLine& line);
    DownloadQueue(EngineHost& host, DisplayLine& line, std::unique_ptr<WatchdogTimer> watchdog);
    ~DownloadQueue();
    DownloadQueue(const DownloadQueue&) = delete;
    DownloadQueue& operator=(const DownloadQueue&) = delete;

    DownloadState& State() { return state_; }
    const DownloadState& State() const { return state_; }
    bool IsRunning() const { return running_; }
    void SetModelRow(int modelRow) { modelRow_ = modelRow; }
    void SetWatchdogInterval(std::chrono::milliseconds interval) { watchdogInterval_ = interval; }

    // The job has been prepared (list marked, counters set, port open at 115200): run it.
    void Run();

    // LcdSetLinkSpeed, 200 ms, the PC port, 100 ms.
    void SwitchLinkSpeed(std::int32_t baudRate);

    // The queue's step: handles the item at DownloadPos.
    bool NextDownload();

    // Everything received goes here; handles each complete frame in turn.
    bool TransmitSwap(const std::string& sRead);
    // One frame.
    bool TransmitExp(const ActFrame& frame);

    void EndJobWithError(const std::u16string& errText);
    void timOutTimer();

    // Ends the running job at the operator's request: the receive thread and the worker stop,
    // the display and the port go back to the operator's speed, the port closes, the window is
    // enabled; the text goes to the log as an error line and ends the job as Failed (no box:
    // the operator asked for it). Nothing happens when no job runs.
    void Abort(const std::u16string& text);

  private:
    void SendItem();
    void StartDownloadService();
    void StartFirmware();
    void StartMakeFile();
    void ShowItemStart();
    void AnswerBlockRequest(const std::string& frame);
    void EndOfItem(bool crcMatches);
    void FinishAtEndMark();

    // The end shared by an error (a box) and an abort by the operator (a log line; what the
    // display still sent is dropped).
    void EndJobFailed(const std::u16string& failure, bool byOperator);
    // The marked items from the one on its way on that the model takes: none of them arrived.
    int ItemsNotSent() const;
    // After a file broken off: until the display can have taken what was written and has
    // given the file up, so that the speed command is read as a command.
    void WaitForTheDisplayToGiveUpTheFile();
    // Reads and forgets what waits on the port (at most 64 chunks).
    void DropWhatTheDisplayStillSent();

    void RestartWatchdog();
    void StartReceiveThread();
    void StopReceiveThread();
    void StopWorker();
    void OnReceiveNotice(std::uint64_t generation, RxNotice notice);
    void OnWorkerFinished(std::uint64_t generation, FileOutcome outcome);
    // Hands `task` to the engine's thread; it is dropped there once the queue is gone.
    void PostToEngine(std::function<void()> task);

    EngineHost& host_;
    DisplayLine& line_;
    DownloadState state_;
    int modelRow_ = 0;
    std::atomic<bool> running_{false};  // read by IsRunning from any thread
    TaskLoop& loop_;                    // the receiver of everything the threads hand over
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    std::unique_ptr<WatchdogTimer> timOut_;
    std::chrono::milliseconds watchdogInterval_{10000};
    std::unique_ptr<TTransmitThread> receiveThread_;
    std::unique_ptr<FileSender> worker_;
    // Changes whenever a receive thread or worker is replaced or stopped, so that what an
    // earlier one handed over is recognised and left alone.
    std::uint64_t generation_ = 0;
};

}  // namespace zoptra

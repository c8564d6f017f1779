#pragma once
// One object per queue job (pictures, one item, "Font Download", firmware update): what the job
// does before the queue runs, its time-out (the watchdog's interval while it runs) and its way
// to finish with an error before anything went out (a box, then JobFinished). The steps they
// share (authentication, port and first probe; the key file's warning; starting the queue) are
// here once. Engine-internal; the engine makes one for each start and drops it once the queue
// runs or the start has ended.

#include <chrono>
#include <string>
#include <vector>

#include "core/Result.h"
#include "engine/EngineHost.h"

namespace zoptra {

class DisplayLine;
class DownloadQueue;

struct JobContext {
    EngineHost& host;
    DisplayLine& line;
    DownloadQueue& queue;
    std::chrono::milliseconds timeout;  // the watchdog's interval while the job runs
};

class QueueJob {
  public:
    QueueJob(JobContext context, int modelRow) : c_(context), modelRow_(modelRow) {}
    virtual ~QueueJob() = default;
    QueueJob(const QueueJob&) = delete;
    QueueJob& operator=(const QueueJob&) = delete;

    // False when the job ended at once (it has shown its box and called JobFinished, unless
    // it had nothing to do); true when the queue runs and JobFinished follows from the loop.
    virtual bool Start() = 0;

  protected:
    // Ends the job before the queue runs: the key file's warning, the box, JobFinished.
    bool Fail(const std::u16string& text, JobEnd end = JobEnd::NotStarted);
    // The job's model for the queue, then authentication, the port at the operator's speed and
    // the first probe; false after Fail.
    bool Preamble();
    Status CheckDevice();
    bool OpenIfClosed();
    // The key file's warning and the line's note, as log lines of the job.
    void ShowJobNotes();
    void ResetCounters();
    // Runs the queue from `firstPos` with the job's time-out.
    bool Run(int firstPos);

    JobContext c_;
    const int modelRow_;

  private:
    std::u16string keyFileWarning_;
};

bool StartPictureJob(JobContext context, int modelRow, const std::vector<int>& slotTags);
bool StartSingleItemJob(JobContext context, int modelRow, int itemRow);
bool StartFontJob(JobContext context, int modelRow);
bool StartFirmwareJob(JobContext context, int modelRow);

}  // namespace zoptra

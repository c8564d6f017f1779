#include "engine/Engine.h"

#include <atomic>

#include "engine/DisplayLine.h"
#include "engine/DownloadQueue.h"
#include "engine/QueueJob.h"
#include "engine/QueueRules.h"
#include "engine/TaskLoop.h"
#include "engine/Watchdog.h"
#include "protocol/DisplayModels.h"
#include "resources/DownloadItems.h"

namespace zoptra {

class Engine::Impl {
  public:
    Impl(EngineHost& host, std::unique_ptr<DisplayLine> line,
         std::unique_ptr<WatchdogTimer> watchdog)
        : host_(host), line_(std::move(line)), queue_(host_, *line_, std::move(watchdog)) {}

    EngineHost& host_;
    std::unique_ptr<DisplayLine> line_;
    DownloadQueue queue_;
    std::chrono::milliseconds timeout_{10000};  // each job's watchdog interval
    std::atomic<bool> breakOffAllDownload_{false};

    bool CanStart(int modelRow) const {
        return !queue_.IsRunning() && modelRow >= 0 && modelRow < kDisplayModelCount;
    }
    JobContext Context() { return JobContext{host_, *line_, queue_, timeout_}; }
};

Engine::Engine(EngineHost& host, std::unique_ptr<DisplayLine> line)
    : Engine(host, std::move(line), MakeLoopWatchdog(ThreadTaskLoop())) {}

Engine::Engine(EngineHost& host, std::unique_ptr<DisplayLine> line,
               std::unique_ptr<WatchdogTimer> watchdog)
    : impl_(std::make_unique<Impl>(host, std::move(line), std::move(watchdog))) {}

Engine::~Engine() = default;

bool Engine::IsBusy() const {
    return impl_->queue_.IsRunning();
}

void Engine::BreakOffAllDownload() {
    impl_->breakOffAllDownload_ = true;
}

void Engine::Abort() {
    impl_->queue_.Abort(std::u16string(kDownloadInterrupted));
}

const DownloadState& Engine::State() const {
    return impl_->queue_.State();
}

void Engine::SetWatchdogInterval(std::chrono::milliseconds interval) {
    impl_->timeout_ = interval;
}

bool Engine::StartPictureDownload(int modelRow, const std::vector<int>& slotTags) {
    return impl_->CanStart(modelRow) && StartPictureJob(impl_->Context(), modelRow, slotTags);
}

bool Engine::StartSingleDownload(int modelRow, int itemRow) {
    return impl_->CanStart(modelRow) && itemRow >= 0 && itemRow < kDownloadItemCount &&
           StartSingleItemJob(impl_->Context(), modelRow, itemRow);
}

bool Engine::StartFontDownload(int modelRow) {
    return impl_->CanStart(modelRow) && StartFontJob(impl_->Context(), modelRow);
}

bool Engine::StartFirmwareUpdate(int modelRow) {
    return impl_->CanStart(modelRow) && StartFirmwareJob(impl_->Context(), modelRow);
}

AllDownloadReport Engine::AllDownload(const TDisplayInfo& info, std::function<bool()> stop) {
    impl_->breakOffAllDownload_ = false;  // a request for an earlier one is void
    Impl& e = *impl_;
    const auto stopped = [&e, &stop] { return e.breakOffAllDownload_.load() || (stop && stop()); };
    AllDownloadRun run(AllDownloadCommands(info), *e.line_, e.host_, stopped);
    run.Begin();
    while (!run.AtEnd() && !stopped()) {
        run.SendNext();
    }
    AllDownloadReport report = run.Finish();
    impl_->queue_.State().JobReport = report.jobReport;
    return report;
}

}  // namespace zoptra

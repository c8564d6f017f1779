#include "engine/Engine.h"

#include <atomic>

#include "core/Utf.h"
#include "engine/DisplayLine.h"
#include "engine/DownloadQueue.h"
#include "engine/QueueRules.h"
#include "engine/Watchdog.h"
#include "protocol/DisplayModels.h"
#include "resources/BuiltinResources.h"
#include "resources/DownloadItems.h"
#include "resources/DownloadPositions.h"
#include "resources/ResourceNames.h"

namespace zoptra {
namespace {

// Below this firmware version the display also needs the character table "big52gbk".
constexpr std::uint32_t kVersionWithCharTable = 12;

// Positions marked by "Font Download": every font and the character table.
void MarkFontJob(DownloadState& state) {
    for (int pos = kFirstFontPos; pos <= kLastFontPos; ++pos) {
        state.DownList[static_cast<std::size_t>(pos)] = true;
    }
    state.DownList[kBig52GbkPos] = true;
}

void ResetCounters(DownloadState& state) {
    state.DownloadTotal = GetDownListTrueTotal(state);
    state.Statistics_S = 0;
    state.Statistics_F = 0;
    state.DownloadCount = 0;
}

std::string_view ModelName(int modelRow) {
    return DisplayModels[static_cast<std::size_t>(modelRow)];
}

bool HasFirmwareImage(int modelRow) {
    const std::string name = FirmwareResourceName(ModelName(modelRow));
    return FindBuiltinResource(name) != nullptr;
}

}  // namespace

class Engine::Impl {
  public:
    Impl(EngineHost& host, std::unique_ptr<DisplayLine> line,
         std::unique_ptr<WatchdogTimer> watchdog)
        : host_(host), line_(std::move(line)), queue_(host_, *line_, std::move(watchdog)) {}

    EngineHost& host_;
    std::unique_ptr<DisplayLine> line_;
    DownloadQueue queue_;
    std::atomic<bool> breakOffAllDownload_{false};

    bool ValidModel(int modelRow) const { return modelRow >= 0 && modelRow < kDisplayModelCount; }

    // The key file's warning of the last authentication, once, as an error line of the log:
    // after BeginProgress, which may empty the log, or before the box of a refusal.
    std::u16string keyFileWarning_;
    Status CheckDevice() {
        Status checked = line_->CheckDevice();
        keyFileWarning_ = line_->KeyFileWarning();
        return checked;
    }
    void ShowKeyFileWarning() {
        if (!keyFileWarning_.empty()) {
            host_.ShowLogOnRichEdit(keyFileWarning_, true);
            keyFileWarning_.clear();
        }
        ShowLineNote();
    }
    // Beside the key file's warning: both concern the job about to run.
    void ShowLineNote() {
        const std::u16string note = line_->LineNote();
        if (!note.empty()) {
            host_.ShowLogOnRichEdit(note, false);
        }
    }

    void Refuse(const std::u16string& text, JobEnd end = JobEnd::NotStarted) {
        ShowKeyFileWarning();
        host_.ShowMsg(text, MsgIcon::Error);
        host_.JobFinished(JobResult{end, 0, 0, text});
    }

    // The device preamble of the queue jobs: authentication, the port, the first probe.
    bool Preamble() {
        const Status checked = CheckDevice();
        if (!checked) {
            Refuse(checked.error());
            return false;
        }
        if (!line_->IsOpen()) {
            const Status opened = line_->Open();
            if (!opened) {
                Refuse(opened.error());
                return false;
            }
        }
        const Status answered = line_->WaitDevice(true);
        if (!answered) {
            // Nothing of the job will use the port; left open it would block the direct
            // commands, which need the same port.
            line_->Close();
            Refuse(std::u16string(kNotFoundDevice) + answered.error());
            return false;
        }
        return true;
    }
};

Engine::Engine(EngineHost& host, std::unique_ptr<DisplayLine> line)
    : Engine(host, std::move(line), MakeQtWatchdog()) {}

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
    impl_->queue_.SetWatchdogInterval(interval);
}

bool Engine::StartPictureDownload(int modelRow, const std::vector<int>& slotTags) {
    Impl& e = *impl_;
    if (IsBusy() || !e.ValidModel(modelRow)) {
        return false;
    }
    DownloadState& state = e.queue_.State();
    SetDownListNull(state);
    for (const int slot : slotTags) {
        const int pos = PosOfSlot(slot);
        if (IsPicturePos(pos)) {
            state.DownList[static_cast<std::size_t>(pos)] = true;
        }
    }
    if (GetDownListTrueTotal(state) == 0) {
        return false;
    }
    e.queue_.SetModelRow(modelRow);
    if (!e.Preamble()) {
        return false;
    }
    e.host_.BeginProgress(u"", 100, ProgressKind::Pictures);
    e.ShowKeyFileWarning();
    state.JobReport = std::u16string(kJobReportHead);
    e.host_.SetWindowEnabled(false);
    state.IsDownResource = false;
    e.queue_.SwitchLinkSpeed(kTransferBaudRate);
    const Status answered = e.line_->WaitDevice(true);
    if (!answered) {
        e.queue_.SwitchLinkSpeed(e.line_->OperatorBaudRate());
        e.line_->Close();
        e.host_.EndProgress();
        e.host_.SetWindowEnabled(true);
        e.Refuse(answered.error());
        return false;
    }
    ResetCounters(state);
    state.DownloadPos = kFirstPicturePos;
    e.queue_.Run();
    return IsBusy();
}

bool Engine::StartSingleDownload(int modelRow, int itemRow) {
    Impl& e = *impl_;
    if (IsBusy() || !e.ValidModel(modelRow) || itemRow < 0 || itemRow >= kDownloadItemCount) {
        return false;
    }
    e.queue_.SetModelRow(modelRow);
    if (!e.Preamble()) {
        return false;
    }
    DownloadState& state = e.queue_.State();
    e.queue_.SwitchLinkSpeed(kTransferBaudRate);
    SetDownListNull(state);
    state.DownList[static_cast<std::size_t>(PosOfItemRow(itemRow))] = true;
    ResetCounters(state);
    state.IsDownResource = false;
    e.host_.BeginProgress(u"", 100, ProgressKind::Items);
    e.ShowKeyFileWarning();
    e.host_.SetWindowEnabled(false);
    state.DownloadPos = PosOfItemRow(itemRow);
    e.queue_.Run();
    return IsBusy();
}

bool Engine::StartFontDownload(int modelRow) {
    Impl& e = *impl_;
    if (IsBusy() || !e.ValidModel(modelRow)) {
        return false;
    }
    e.queue_.SetModelRow(modelRow);
    if (!e.Preamble()) {
        return false;
    }
    DownloadState& state = e.queue_.State();
    e.queue_.SwitchLinkSpeed(kTransferBaudRate);
    state.IsDownResource = true;
    e.host_.BeginProgress(u"", 100, ProgressKind::Items);
    e.ShowKeyFileWarning();
    state.JobReport = std::u16string(kJobReportHead);
    e.host_.SetWindowEnabled(false);
    SetDownListNull(state);
    MarkFontJob(state);
    ResetCounters(state);
    state.DownloadPos = kFirstFontPos;
    e.queue_.Run();
    return IsBusy();
}

bool Engine::StartFirmwareUpdate(int modelRow) {
    Impl& e = *impl_;
    if (IsBusy() || !e.ValidModel(modelRow)) {
        return false;
    }
    if (e.host_.ShowMsg(std::u16string(kUpgradeQuestion), MsgIcon::Question) != MsgAnswer::Yes) {
        e.host_.JobFinished(JobResult{JobEnd::Declined, 0, 0, {}});
        return false;
    }
    if (!HasFirmwareImage(modelRow)) {
        e.Refuse(u"No firmware image for the model " + Latin1ToText(ModelName(modelRow)) +
                 u": nothing was sent.");
        return false;
    }
    e.queue_.SetModelRow(modelRow);
    const Status checked = e.CheckDevice();
    if (!checked) {
        e.Refuse(checked.error());
        return false;
    }
    if (!ModelStoresFilesByName(modelRow)) {
        e.line_->RestartDisplay();
    }
    const Status answered = e.line_->WaitDevice(false);
    if (!answered) {
        e.Refuse(std::u16string(kNotFoundDevice) + answered.error());
        return false;
    }
    DownloadState& state = e.queue_.State();
    SetDownListNull(state);
    if (e.line_->FirmwareVersion() < kVersionWithCharTable) {
        state.DownList[kBig52GbkPos] = true;
    }
    state.DownList[kFirmwarePos] = true;
    if (!e.line_->IsOpen()) {
        const Status opened = e.line_->Open();
        if (!opened) {
            e.Refuse(opened.error());
            return false;
        }
    }
    e.queue_.SwitchLinkSpeed(kTransferBaudRate);
    ResetCounters(state);
    state.IsDownResource = true;
    e.host_.BeginProgress(u"", 100, ProgressKind::Items);
    e.ShowKeyFileWarning();
    e.host_.SetWindowEnabled(false);
    state.DownloadPos = kFirstFontPos;
    e.queue_.Run();
    return IsBusy();
}

AllDownloadReport Engine::AllDownload(const TDisplayInfo& info) {
    impl_->breakOffAllDownload_ = false;  // a request for an earlier one is void
    AllDownloadRun run(AllDownloadCommands(info), *impl_->line_, impl_->host_);
    run.Begin();
    while (!run.AtEnd() && !impl_->breakOffAllDownload_) {
        run.SendNext();
    }
    AllDownloadReport report = run.Finish();
    impl_->queue_.State().JobReport = report.jobReport;
    return report;
}

}  // namespace zoptra

#include "engine/QueueJob.h"

#include "core/Utf.h"
#include "engine/DisplayLine.h"
#include "engine/DownloadQueue.h"
#include "engine/QueueRules.h"
#include "protocol/DisplayModels.h"
#include "resources/BuiltinResources.h"
#include "resources/DownloadPositions.h"
#include "resources/ResourceNames.h"

namespace zoptra {

bool QueueJob::Fail(const std::u16string& text, JobEnd end) {
    ShowJobNotes();
    c_.host.ShowMsg(text, MsgIcon::Error);
    c_.host.JobFinished(JobResult{end, 0, 0, text});
    return false;
}

Status QueueJob::CheckDevice() {
    Status checked = c_.line.CheckDevice();
    keyFileWarning_ = c_.line.KeyFileWarning();
    return checked;
}

bool QueueJob::OpenIfClosed() {
    if (c_.line.IsOpen()) {
        return true;
    }
    const Status opened = c_.line.Open();
    return opened ? true : Fail(opened.error());
}

bool QueueJob::Preamble() {
    c_.queue.SetModelRow(modelRow_);
    const Status checked = CheckDevice();
    if (!checked) {
        return Fail(checked.error());
    }
    if (!OpenIfClosed()) {
        return false;
    }
    const Status answered = c_.line.WaitDevice(true);
    if (!answered) {
        // Nothing of the job will use the port; left open it would block the direct commands,
        // which need the same port.
        c_.line.Close();
        return Fail(std::u16string(kNotFoundDevice) + answered.error());
    }
    return true;
}

// Once the job has begun its progress (which may empty the log), or before the box of a
// refusal: the key file's warning once, and the line's note, both about the job about to run.
void QueueJob::ShowJobNotes() {
    if (!keyFileWarning_.empty()) {
        c_.host.ShowLogOnRichEdit(keyFileWarning_, true);
        keyFileWarning_.clear();
    }
    const std::u16string note = c_.line.LineNote();
    if (!note.empty()) {
        c_.host.ShowLogOnRichEdit(note, false);
    }
}

void QueueJob::ResetCounters() {
    DownloadState& state = c_.queue.State();
    state.DownloadTotal = GetDownListTrueTotal(state);
    state.Statistics_S = 0;
    state.Statistics_F = 0;
    state.DownloadCount = 0;
}

bool QueueJob::Run(int firstPos) {
    c_.queue.SetWatchdogInterval(c_.timeout);
    c_.queue.State().DownloadPos = firstPos;
    c_.queue.Run();
    return c_.queue.IsRunning();
}

namespace {

// Below this firmware version the display also needs the character table "big52gbk".
constexpr std::uint32_t kVersionWithCharTable = 12;

std::string_view ModelName(int modelRow) {
    return DisplayModels[static_cast<std::size_t>(modelRow)];
}

// The picture "Download": the marked slots; the display answers again at 115200 before the
// queue runs.
class PictureJob final : public QueueJob {
  public:
    PictureJob(JobContext c, int modelRow, const std::vector<int>& slotTags)
        : QueueJob(c, modelRow), slotTags_(slotTags) {}

    bool Start() override {
        DownloadState& state = c_.queue.State();
        SetDownListNull(state);
        for (const int slot : slotTags_) {
            const int pos = PosOfSlot(slot);
            if (IsPicturePos(pos)) {
                state.DownList[static_cast<std::size_t>(pos)] = true;
            }
        }
        if (GetDownListTrueTotal(state) == 0) {
            return false;  // nothing to send, nothing said
        }
        if (!Preamble()) {
            return false;
        }
        c_.host.BeginProgress(u"", 100, ProgressKind::Pictures);
        ShowJobNotes();
        state.JobReport = std::u16string(kJobReportHead);
        c_.host.SetWindowEnabled(false);
        state.IsDownResource = false;
        c_.queue.SwitchLinkSpeed(kTransferBaudRate);
        const Status answered = c_.line.WaitDevice(true);
        if (!answered) {
            c_.queue.SwitchLinkSpeed(c_.line.OperatorBaudRate());
            c_.line.Close();
            c_.host.EndProgress();
            c_.host.SetWindowEnabled(true);
            return Fail(answered.error());
        }
        ResetCounters();
        return Run(kFirstPicturePos);
    }

  private:
    const std::vector<int>& slotTags_;
};

// The service tab's "Download": one item from the chosen file.
class SingleItemJob final : public QueueJob {
  public:
    SingleItemJob(JobContext c, int modelRow, int itemRow)
        : QueueJob(c, modelRow), itemRow_(itemRow) {}

    bool Start() override {
        if (!Preamble()) {
            return false;
        }
        c_.queue.SwitchLinkSpeed(kTransferBaudRate);
        DownloadState& state = c_.queue.State();
        SetDownListNull(state);
        state.DownList[static_cast<std::size_t>(PosOfItemRow(itemRow_))] = true;
        ResetCounters();
        state.IsDownResource = false;
        c_.host.BeginProgress(u"", 100, ProgressKind::Items);
        ShowJobNotes();
        c_.host.SetWindowEnabled(false);
        return Run(PosOfItemRow(itemRow_));
    }

  private:
    const int itemRow_;
};

// "Font Download": every built-in font and the character table.
class FontJob final : public QueueJob {
  public:
    using QueueJob::QueueJob;

    bool Start() override {
        if (!Preamble()) {
            return false;
        }
        c_.queue.SwitchLinkSpeed(kTransferBaudRate);
        DownloadState& state = c_.queue.State();
        state.IsDownResource = true;
        c_.host.BeginProgress(u"", 100, ProgressKind::Items);
        ShowJobNotes();
        state.JobReport = std::u16string(kJobReportHead);
        c_.host.SetWindowEnabled(false);
        SetDownListNull(state);
        for (int pos = kFirstFontPos; pos <= kLastFontPos; ++pos) {
            state.DownList[static_cast<std::size_t>(pos)] = true;
        }
        state.DownList[kBig52GbkPos] = true;
        ResetCounters();
        return Run(kFirstFontPos);
    }
};

// "Update": asks first; a display below version 12 also gets the character table.
class FirmwareJob final : public QueueJob {
  public:
    using QueueJob::QueueJob;

    bool Start() override {
        if (c_.host.ShowMsg(std::u16string(kUpgradeQuestion), MsgIcon::Question) !=
            MsgAnswer::Yes) {
            c_.host.JobFinished(JobResult{JobEnd::Declined, 0, 0, {}});
            return false;
        }
        if (FindBuiltinResource(FirmwareResourceName(ModelName(modelRow_))) == nullptr) {
            return Fail(u"No firmware image for the model " + Latin1ToText(ModelName(modelRow_)) +
                        u": nothing was sent.");
        }
        c_.queue.SetModelRow(modelRow_);
        const Status checked = CheckDevice();
        if (!checked) {
            return Fail(checked.error());
        }
        if (!ModelStoresFilesByName(modelRow_)) {
            c_.line.RestartDisplay();
        }
        const Status answered = c_.line.WaitDevice(false);
        if (!answered) {
            return Fail(std::u16string(kNotFoundDevice) + answered.error());
        }
        DownloadState& state = c_.queue.State();
        SetDownListNull(state);
        if (c_.line.FirmwareVersion() < kVersionWithCharTable) {
            state.DownList[kBig52GbkPos] = true;
        }
        state.DownList[kFirmwarePos] = true;
        if (!OpenIfClosed()) {
            return false;
        }
        c_.queue.SwitchLinkSpeed(kTransferBaudRate);
        ResetCounters();
        state.IsDownResource = true;
        c_.host.BeginProgress(u"", 100, ProgressKind::Items);
        ShowJobNotes();
        c_.host.SetWindowEnabled(false);
        return Run(kFirstFontPos);
    }
};

}  // namespace

bool StartPictureJob(JobContext context, int modelRow, const std::vector<int>& slotTags) {
    return PictureJob(context, modelRow, slotTags).Start();
}

bool StartSingleItemJob(JobContext context, int modelRow, int itemRow) {
    return SingleItemJob(context, modelRow, itemRow).Start();
}

bool StartFontJob(JobContext context, int modelRow) {
    return FontJob(context, modelRow).Start();
}

bool StartFirmwareJob(JobContext context, int modelRow) {
    return FirmwareJob(context, modelRow).Start();
}

}  // namespace zoptra

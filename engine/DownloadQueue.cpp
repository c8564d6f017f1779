#include "engine/DownloadQueue.h"

#include <algorithm>
#include <climits>

#include "core/Clock.h"
#include "core/Crc16.h"
#include "core/Hex.h"
#include "engine/DisplayLine.h"
#include "engine/ItemBytes.h"
#include "engine/QueueRules.h"
#include "protocol/Messages.h"

namespace zoptra {
namespace {

using std::chrono::milliseconds;

int ClampToInt(std::uint64_t value) {
    return static_cast<int>(std::min<std::uint64_t>(value, INT_MAX));
}

}  // namespace

DownloadQueue::DownloadQueue(EngineHost& host, DisplayLine& line)
    : DownloadQueue(host, line, MakeLoopWatchdog(ThreadTaskLoop())) {}

DownloadQueue::DownloadQueue(EngineHost& host, DisplayLine& line,
                             std::unique_ptr<WatchdogTimer> watchdog)
    : host_(host), line_(line), loop_(ThreadTaskLoop()), timOut_(std::move(watchdog)) {
    SetDownListNull(state_);
    timOut_->SetExpired([this] { timOutTimer(); });
}

DownloadQueue::~DownloadQueue() {
    StopReceiveThread();
    StopWorker();
}

void DownloadQueue::Run() {
    running_ = true;
    NextDownload();
}

void DownloadQueue::SwitchLinkSpeed(std::int32_t baudRate) {
    line_.SetDisplayLinkSpeed(baudRate);
    SleepFor(milliseconds(200));
    line_.SetPortBaudRate(baudRate);
    SleepFor(milliseconds(100));
}

bool DownloadQueue::NextDownload() {
    // A loop where the queue would call itself to pass over a position.
    for (;;) {
        int& pos = state_.DownloadPos;
        if (pos < 0 || pos > kEndMarkPos) {
            pos = kEndMarkPos;
        }
        if (!state_.DownList[static_cast<std::size_t>(pos)]) {
            ++pos;
            continue;
        }
        (void)line_.WaitDevice(true);
        if (pos == kEndMarkPos) {
            FinishAtEndMark();
            return true;
        }
        if (IsNotSupported(modelRow_, pos)) {
            host_.ShowLogOnRichEdit(NotSupportedLine(ItemName(pos)), true);
            ++pos;
            continue;
        }
        state_.DownloadData = ProduceItemBytes(
            ItemRequest{.pos = pos, .modelRow = modelRow_, .fromResources = state_.IsDownResource},
            host_);
        state_.DownloadAddressHex = std::string(ItemAddressHex(pos));
        if (state_.DownloadData.empty()) {
            ++pos;
            continue;
        }
        SendItem();
        return true;
    }
}

void DownloadQueue::SendItem() {
    state_.DownloadCrc = Crc16OfText(state_.DownloadData);
    state_.DownloadCrcBytes = Crc16Bytes(state_.DownloadCrc);
    state_.DownloadSize = static_cast<int>(state_.DownloadData.size());
    state_.DownloadSizeHex = IntToHexLen(static_cast<std::uint32_t>(state_.DownloadSize), 8);
    SleepFor(milliseconds(100));
    switch (ChooseFlow(modelRow_, state_.DownloadPos)) {
        case ItemFlow::Firmware:
            StartFirmware();
            break;
        case ItemFlow::MakeFile:
            StartMakeFile();
            break;
        case ItemFlow::DownloadService:
            StartDownloadService();
            break;
    }
}

void DownloadQueue::ShowItemStart() {
    host_.SetProgressMax(state_.DownloadSize / 256 + 1, state_.DownloadPos);
    ++state_.DownloadCount;
    host_.ShowItemProgress(DownloadStepText(ItemName(state_.DownloadPos)),
                           CountText(state_.DownloadCount, state_.DownloadTotal),
                           state_.DownloadPos);
}

void DownloadQueue::StartDownloadService() {
    const Status setUp = line_.StartDownload(state_.DownloadAddressHex, state_.DownloadSizeHex);
    if (!setUp) {
        EndJobWithError(setUp.error());
        return;
    }
    StartReceiveThread();
    ShowItemStart();
    SleepFor(milliseconds(100));
    (void)line_.Write(msg::StartBlockDownload());
    RestartWatchdog();
}

void DownloadQueue::StartFirmware() {
    const Status ready = line_.WaitUpgradeReady();
    if (!ready) {
        EndJobWithError(ready.error());
        return;
    }
    StartReceiveThread();
    host_.SetProgressMax(state_.DownloadSize / 256 + 1, 0);
    host_.ShowItemProgress(std::u16string(kFirmwareUpdating), CountText(1, 1), 0);
    (void)line_.Write(msg::FirmwareAnnouncement(static_cast<std::uint32_t>(state_.DownloadSize),
                                                state_.DownloadCrc));
    RestartWatchdog();
}

void DownloadQueue::StartMakeFile() {
    const Status made =
        line_.MakeFile(ItemFileName(state_.DownloadPos), std::to_string(state_.DownloadSize),
                       std::to_string(state_.DownloadCrc));
    if (!made) {
        EndJobWithError(made.error());
        return;
    }
    ShowItemStart();
    StopWorker();
    const std::uint64_t generation = ++generation_;
    const int pos = state_.DownloadPos;
    FileSender::Callbacks callbacks{
        .step =
            [this, generation, pos](int pieces) {
                PostToEngine([this, generation, pos, pieces] {
                    if (generation == generation_) {
                        host_.StepProgress(pieces, pos);
                    }
                });
            },
        .finished =
            [this, generation](FileOutcome outcome) {
                PostToEngine(
                    [this, generation, outcome] { OnWorkerFinished(generation, outcome); });
            },
    };
    worker_ = std::make_unique<FileSender>(line_, state_.DownloadData, state_.DownloadCrc,
                                           kTransferBaudRate, std::move(callbacks));
    worker_->Start();
}

void DownloadQueue::OnWorkerFinished(std::uint64_t generation, FileOutcome outcome) {
    if (generation != generation_ || !running_) {
        return;
    }
    StopWorker();
    switch (outcome) {
        case FileOutcome::Stopped:
            return;
        case FileOutcome::LineClosed:
            EndJobWithError(std::u16string(kLineClosedText));
            return;
        case FileOutcome::Confirmed:
        case FileOutcome::Failed:
            EndOfItem(outcome == FileOutcome::Confirmed);
            return;
    }
}

void DownloadQueue::EndOfItem(bool crcMatches) {
    const int pos = state_.DownloadPos;
    if (crcMatches) {
        if (IsFontPos(pos)) {
            host_.ShowLogOnRichEdit(SucceedLine(ItemName(pos)), false);
        }
        ++state_.Statistics_S;
    } else {
        if (IsFontPos(pos)) {
            host_.ShowLogOnRichEdit(CrcFailedLine(ItemName(pos)), true);
        }
        ++state_.Statistics_F;
    }
    ++state_.DownloadPos;
    NextDownload();
}

void DownloadQueue::FinishAtEndMark() {
    SwitchLinkSpeed(line_.OperatorBaudRate());
    line_.Close();
    host_.StopProgressClock();
    const std::u16string text = DoneText(state_.Statistics_S, state_.Statistics_F);
    running_ = false;
    host_.ShowMsg(text, MsgIcon::Information);
    host_.SetWindowEnabled(true);
    host_.EndProgress();
    host_.JobFinished(JobResult{JobEnd::Done, state_.Statistics_S, state_.Statistics_F, text});
}

void DownloadQueue::EndJobWithError(const std::u16string& errText) {
    EndJobFailed(errText, false);
}

void DownloadQueue::Abort(const std::u16string& text) {
    if (!running_) {
        return;
    }
    const bool fileBrokenOff = worker_ != nullptr;
    if (fileBrokenOff) {
        worker_->Stop();  // joined: it writes nothing more, so what it wrote is known
        WaitForTheDisplayToGiveUpTheFile();
    }
    EndJobFailed(text, true);
}

void DownloadQueue::DropWhatTheDisplayStillSent() {
    // A request sent just before the display took the speed command would otherwise wait in
    // the driver (a pseudo-terminal keeps it past the close) and spoil the next exchange.
    constexpr int kMaxChunks = 64;
    for (int i = 0; i < kMaxChunks; ++i) {
        std::string chunk;
        if (!line_.ReadWaiting(chunk) || chunk.empty()) {
            return;
        }
    }
}

void DownloadQueue::WaitForTheDisplayToGiveUpTheFile() {
    const Clock::time_point start = worker_->StartTime();
    const auto wireTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
        static_cast<double>(worker_->BytesWritten()) * 10.0 / kTransferBaudRate));
    const Clock::time_point carried = start + wireTime;
    const Clock::time_point now = ActiveClock().Now();
    if (carried > now) {
        SleepFor(carried - now);
    }
    SleepFor(kDisplayGivesUpFile);
}

void DownloadQueue::EndJobFailed(const std::u16string& failure, bool byOperator) {
    timOut_->Stop();
    StopReceiveThread();
    StopWorker();
    running_ = false;
    // A line found gone by an exchange (its read fails) is as gone as one a write found gone.
    const bool lineGone =
        !byOperator && (failure == kLineClosedText || (line_.IsOpen() && line_.IsHungUp()));
    const std::u16string text = lineGone ? std::u16string(kLineClosedText) : failure;
    SwitchLinkSpeed(line_.OperatorBaudRate());
    if (byOperator) {
        DropWhatTheDisplayStillSent();
    }
    line_.Close();
    // A display that vanished leaves the rest of the job unsent: the log ends saying how much.
    const int notSent = lineGone ? ItemsNotSent() : 0;
    if (byOperator) {
        host_.ShowLogOnRichEdit(text, true);
    } else {
        host_.ShowMsg(text, MsgIcon::Error);
    }
    if (notSent > 0) {
        host_.ShowLogOnRichEdit(BrokenOffLine(notSent), true);
    }
    host_.SetWindowEnabled(true);
    host_.EndProgress();
    host_.JobFinished(
        JobResult{JobEnd::Failed, state_.Statistics_S, state_.Statistics_F, text, notSent});
}

int DownloadQueue::ItemsNotSent() const {
    int notSent = 0;
    for (int pos = std::max(state_.DownloadPos, 0); pos < kEndMarkPos; ++pos) {
        if (state_.DownList[static_cast<std::size_t>(pos)] && !IsNotSupported(modelRow_, pos)) {
            ++notSent;
        }
    }
    return notSent;
}

void DownloadQueue::timOutTimer() {
    timOut_->Stop();
    if (!running_) {
        return;
    }
    StopReceiveThread();
    running_ = false;
    // The display stays at the transfer speed: it has stopped listening.
    line_.Close();
    host_.SetWindowEnabled(true);
    host_.EndProgress();
    const std::u16string text = state_.JobReport + std::u16string(kTimeOutText);
    host_.ShowMsg(text, MsgIcon::Error);
    host_.JobFinished(JobResult{JobEnd::TimedOut, state_.Statistics_S, state_.Statistics_F, text});
}

void DownloadQueue::PostToEngine(std::function<void()> task) {
    loop_.Post([alive = std::weak_ptr<char>(alive_), task = std::move(task)] {
        if (alive.lock()) {  // the queue is destroyed on the thread that runs this
            task();
        }
    });
}

void DownloadQueue::RestartWatchdog() {
    timOut_->Start(watchdogInterval_);
}

void DownloadQueue::StartReceiveThread() {
    StopReceiveThread();
    const std::uint64_t generation = ++generation_;
    receiveThread_ = std::make_unique<TTransmitThread>(line_, [this, generation](RxNotice notice) {
        PostToEngine([this, generation, notice] { OnReceiveNotice(generation, notice); });
    });
    receiveThread_->Start();
}

void DownloadQueue::StopReceiveThread() {
    if (receiveThread_) {
        receiveThread_->Stop();
        receiveThread_.reset();
        ++generation_;
    }
}

void DownloadQueue::StopWorker() {
    if (worker_) {
        worker_->Stop();
        worker_.reset();
        ++generation_;
    }
}

// WMCommNotify: reads what is waiting, dispatches it and hands over. A notice of a receive
// thread that has been stopped since it posted is left alone: its thread is gone, and the
// bytes belong to whoever reads the port next.
void DownloadQueue::OnReceiveNotice(std::uint64_t generation, RxNotice notice) {
    if (generation != generation_ || !receiveThread_ || !running_) {
        return;
    }
    if (notice == RxNotice::LineClosed) {
        EndJobWithError(std::u16string(kLineClosedText));
        return;
    }
    std::string chunk;
    if (!line_.ReadWaiting(chunk) && line_.IsHungUp()) {
        EndJobWithError(std::u16string(kLineClosedText));
        return;
    }
    TransmitSwap(chunk);
    if (generation == generation_ && receiveThread_) {
        receiveThread_->HandoverDone();
    }
}

bool DownloadQueue::TransmitSwap(const std::string& sRead) {
    state_.sReadBuff += sRead;
    const std::uint64_t generation = generation_;
    while (generation == generation_) {
        std::optional<ActFrame> frame = TakeFrame(state_.sReadBuff);
        if (!frame) {
            break;
        }
        TransmitExp(*frame);
        if (frame->type == FrameType::DownloadEnd) {
            break;  // the item is over: what follows is not its business
        }
    }
    return true;
}

bool DownloadQueue::TransmitExp(const ActFrame& frame) {
    switch (frame.type) {
        case FrameType::BlockRequest:
            AnswerBlockRequest(frame.bytes);
            break;
        case FrameType::DownloadEnd:
            timOut_->Stop();
            StopReceiveThread();
            EndOfItem(FrameCrcBytes(frame.bytes) == state_.DownloadCrcBytes);
            break;
        case FrameType::UploadBlock:
        case FrameType::UploadEnd:
            // No job asks for an upload; consumed and ignored.
            break;
    }
    return true;
}

void DownloadQueue::AnswerBlockRequest(const std::string& frame) {
    const std::uint32_t block = FrameNumber(frame);
    line_.SendBlock(FrameNumberBytes(frame), BlockOf(state_.DownloadData, block));
    host_.StepProgress(ClampToInt(static_cast<std::uint64_t>(block) + 1), state_.DownloadPos);
    RestartWatchdog();
}

}  // namespace zoptra

#include "ui/main/HostOnThread.h"

#include <QObject>
#include <QThread>

namespace zoptra {

HostOnThread::HostOnThread(EngineHost& host, QObject& receiver)
    : host_(host), receiver_(receiver) {}

void HostOnThread::On(const std::function<void()>& call) {
    if (QThread::currentThread() == receiver_.thread()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(
        &receiver_, [&call] { call(); }, Qt::BlockingQueuedConnection);
}

void HostOnThread::BeginProgress(const std::u16string& stepText, int maximum, ProgressKind kind) {
    On([&] { host_.BeginProgress(stepText, maximum, kind); });
}

void HostOnThread::EndProgress() {
    On([&] { host_.EndProgress(); });
}

void HostOnThread::StepProgress(int position, int itemPos) {
    On([&] { host_.StepProgress(position, itemPos); });
}

void HostOnThread::ShowItemProgress(const std::u16string& stepText, const std::u16string& dataText,
                                    int itemPos) {
    On([&] { host_.ShowItemProgress(stepText, dataText, itemPos); });
}

void HostOnThread::SetProgressMax(int maximum, int itemPos) {
    On([&] { host_.SetProgressMax(maximum, itemPos); });
}

void HostOnThread::StopProgressClock() {
    On([&] { host_.StopProgressClock(); });
}

void HostOnThread::ShowLogOnRichEdit(const std::u16string& text, bool isError) {
    On([&] { host_.ShowLogOnRichEdit(text, isError); });
}

MsgAnswer HostOnThread::ShowMsg(const std::u16string& text, MsgIcon icon) {
    MsgAnswer answer = MsgAnswer::Ok;
    On([&] { answer = host_.ShowMsg(text, icon); });
    return answer;
}

void HostOnThread::SetWindowEnabled(bool enabled) {
    On([&] { host_.SetWindowEnabled(enabled); });
}

std::optional<Pixels> HostOnThread::SlotPicture(int slot) {
    std::optional<Pixels> picture;
    On([&] { picture = host_.SlotPicture(slot); });
    return picture;
}

std::string HostOnThread::ChosenFile() {
    std::string file;
    On([&] { file = host_.ChosenFile(); });
    return file;
}

void HostOnThread::JobFinished(const JobResult& result) {
    On([&] { host_.JobFinished(result); });
}

}  // namespace zoptra

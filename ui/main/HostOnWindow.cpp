#include "ui/main/HostOnWindow.h"

#include "ui/main/WindowLine.h"

namespace zoptra {

HostOnWindow::HostOnWindow(EngineHost& window, WindowLine& line) : window_(window), line_(line) {}

void HostOnWindow::PrepareJob(MsgAnswer answer, std::map<int, Pixels> pictures,
                              std::string chosenFile) {
    answer_ = answer;
    pictures_ = std::move(pictures);
    chosenFile_ = std::move(chosenFile);
}

void HostOnWindow::BeginProgress(const std::u16string& stepText, int maximum, ProgressKind kind) {
    line_.ToWindow(
        [this, stepText, maximum, kind] { window_.BeginProgress(stepText, maximum, kind); });
}

void HostOnWindow::EndProgress() {
    line_.ToWindow([this] { window_.EndProgress(); });
}

void HostOnWindow::StepProgress(int position, int itemPos) {
    line_.ToWindow([this, position, itemPos] { window_.StepProgress(position, itemPos); });
}

void HostOnWindow::ShowItemProgress(const std::u16string& stepText, const std::u16string& dataText,
                                    int itemPos) {
    line_.ToWindow([this, stepText, dataText, itemPos] {
        window_.ShowItemProgress(stepText, dataText, itemPos);
    });
}

void HostOnWindow::SetProgressMax(int maximum, int itemPos) {
    line_.ToWindow([this, maximum, itemPos] { window_.SetProgressMax(maximum, itemPos); });
}

void HostOnWindow::StopProgressClock() {
    line_.ToWindow([this] { window_.StopProgressClock(); });
}

void HostOnWindow::ShowLogOnRichEdit(const std::u16string& text, bool isError) {
    line_.ToWindow([this, text, isError] { window_.ShowLogOnRichEdit(text, isError); });
}

MsgAnswer HostOnWindow::ShowMsg(const std::u16string& text, MsgIcon icon) {
    if (icon == MsgIcon::Question) {
        return answer_;  // asked by the window before the job was submitted
    }
    line_.ToWindow([this, text, icon] { (void)window_.ShowMsg(text, icon); });
    return MsgAnswer::Ok;
}

void HostOnWindow::SetWindowEnabled(bool enabled) {
    line_.ToWindow([this, enabled] { window_.SetWindowEnabled(enabled); });
}

std::optional<Pixels> HostOnWindow::SlotPicture(int slot) {
    const auto found = pictures_.find(slot);
    if (found == pictures_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string HostOnWindow::ChosenFile() {
    return chosenFile_;
}

void HostOnWindow::JobFinished(const JobResult& result) {
    line_.ToWindow([this, result] { window_.JobFinished(result); });
    line_.EndTransfer();
}

}  // namespace zoptra

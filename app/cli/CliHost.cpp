/*
 * Turns the engine's callbacks into calls on a reporter, and keeps the answers the engine may ask
 * for, which are set beforehand. Progress calls share the step text, maximum and last position, so
 * a report can combine values that came in separate calls.
 */
#include "app/cli/CliHost.h"

namespace zoptra::cli {

void CliHost::BeginProgress(const std::u16string& stepText, int maximum, ProgressKind) {
    step_ = stepText;
    maximum_ = maximum;
    position_ = 0;
    reporter_.Progress(step_, 0, maximum_);
}

void CliHost::EndProgress() {
    // With -1 here, a later step to position 0 still differs from the stored position and is
    // reported.
    position_ = -1;
    reporter_.EndProgress();
}

void CliHost::StepProgress(int position, int) {
    if (position == position_) {
        return;  // the same step again says nothing new
    }
    position_ = position;
    reporter_.Progress(step_, position, maximum_);
}

void CliHost::ShowItemProgress(const std::u16string& stepText, const std::u16string&, int) {
    // Only stored: the new text shows with the next reported step.
    step_ = stepText;
}

void CliHost::SetProgressMax(int maximum, int) {
    maximum_ = maximum;
}

void CliHost::ShowLogOnRichEdit(const std::u16string& text, bool isError) {
    reporter_.Log(text, isError);
}

MsgAnswer CliHost::ShowMsg(const std::u16string& text, MsgIcon icon) {
    if (icon == MsgIcon::Question) {
        return confirmed_ ? MsgAnswer::Yes : MsgAnswer::No;
    }
    reporter_.Message(text, icon);
    return MsgAnswer::Ok;
}

std::optional<Pixels> CliHost::SlotPicture(int slot) {
    const auto found = pictures_.find(slot);
    if (found == pictures_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void CliHost::JobFinished(const JobResult& result) {
    // Stored before EndJob, because the command's thread reads the result once the session is
    // idle.
    finished_ = result;
    if (line_ != nullptr) {
        line_->EndJob();
    }
}

}  // namespace zoptra::cli

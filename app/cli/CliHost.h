#pragma once
// The engine's front end on a terminal: progress and log lines go to the reporter, message
// boxes become lines, the question of a job is answered by the confirmation the command got
// before it started, and the picture and file of a job are what the command line named. A
// transfer runs on the line thread of a LineSession: the host is called there, and the end of
// the transfer ends the session's job.

#include <map>
#include <optional>
#include <string>

#include "imaging/Pixels.h"

#include "app/cli/CliReporter.h"
#include "engine/EngineHost.h"
#include "engine/LineSession.h"

namespace zoptra::cli {

class CliHost : public EngineHost {
  public:
    explicit CliHost(Reporter& reporter) : reporter_(reporter) {}

    // The answer to every question box (the command asked the operator, or --yes was given).
    void SetConfirmed(bool confirmed) { confirmed_ = confirmed; }
    void SetChosenFile(std::string file) { chosenFile_ = std::move(file); }
    void SetSlotPicture(int slot, Pixels picture) { pictures_[slot] = std::move(picture); }

    // The session whose job the engine's transfer is: JobFinished ends that job (null: none).
    void SetLine(LineSession* line) { line_ = line; }
    // The end of the last job, once JobFinished was called.
    const std::optional<JobResult>& Finished() const { return finished_; }

    void BeginProgress(const std::u16string& stepText, int maximum, ProgressKind kind) override;
    void EndProgress() override;
    void StepProgress(int position, int itemPos) override;
    void ShowItemProgress(const std::u16string& stepText, const std::u16string& dataText,
                          int itemPos) override;
    void SetProgressMax(int maximum, int itemPos) override;
    void StopProgressClock() override {}
    void ShowLogOnRichEdit(const std::u16string& text, bool isError) override;
    MsgAnswer ShowMsg(const std::u16string& text, MsgIcon icon) override;
    void SetWindowEnabled(bool) override {}
    std::optional<Pixels> SlotPicture(int slot) override;
    std::string ChosenFile() override { return chosenFile_; }
    void JobFinished(const JobResult& result) override;

  private:
    Reporter& reporter_;
    LineSession* line_ = nullptr;
    bool confirmed_ = false;
    std::string chosenFile_;
    std::map<int, Pixels> pictures_;
    std::optional<JobResult> finished_;
    int maximum_ = 100;
    int position_ = -1;
    std::u16string step_;
};

}  // namespace zoptra::cli

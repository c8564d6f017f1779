#pragma once
// The engine's host on the line thread of the window: every report of a job (progress, log
// lines, boxes, enabling) is handed to the window's thread as a queued call and the engine goes
// on at once; it never waits for the window. What a job asks for is settled before it is
// submitted (PrepareJob): the answer to its question (the window asked the operator), the
// pictures of the slots and the chosen file as they were then. JobFinished also ends the
// transfer's job of the window's line.

#include <map>
#include <optional>
#include <string>

#include "engine/EngineHost.h"

namespace zoptra {

class WindowLine;

class HostOnWindow : public EngineHost {
  public:
    // `window` is called on the window's thread only.
    HostOnWindow(EngineHost& window, WindowLine& line);

    // The window's thread, before the job is submitted.
    void PrepareJob(MsgAnswer answer, std::map<int, Pixels> pictures, std::string chosenFile);

    void BeginProgress(const std::u16string& stepText, int maximum, ProgressKind kind) override;
    void EndProgress() override;
    void StepProgress(int position, int itemPos) override;
    void ShowItemProgress(const std::u16string& stepText, const std::u16string& dataText,
                          int itemPos) override;
    void SetProgressMax(int maximum, int itemPos) override;
    void StopProgressClock() override;
    void ShowLogOnRichEdit(const std::u16string& text, bool isError) override;
    MsgAnswer ShowMsg(const std::u16string& text, MsgIcon icon) override;
    void SetWindowEnabled(bool enabled) override;
    std::optional<Pixels> SlotPicture(int slot) override;
    std::string ChosenFile() override;
    void JobFinished(const JobResult& result) override;

  private:
    EngineHost& window_;
    WindowLine& line_;
    MsgAnswer answer_ = MsgAnswer::No;
    std::map<int, Pixels> pictures_;
    std::string chosenFile_;
};

}  // namespace zoptra

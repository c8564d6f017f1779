#pragma once
// An EngineHost for an engine that lives on another thread than its front end (the window's
// line thread): every call goes to the front end's host on the front end's thread and waits
// until it has been handled there, so the front end sees the calls in their order and its
// progress is never behind the job. Called on the front end's thread itself, it calls the host
// at once.

#include <functional>

#include "engine/EngineHost.h"

class QObject;

namespace zoptra {

class HostOnThread : public EngineHost {
  public:
    // `receiver` lives on the thread of `host` and outlives every call.
    HostOnThread(EngineHost& host, QObject& receiver);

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
    void On(const std::function<void()>& call);

    EngineHost& host_;
    QObject& receiver_;
};

}  // namespace zoptra

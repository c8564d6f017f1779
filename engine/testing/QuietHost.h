#pragma once
// An engine front end that shows nothing, for the programs that drive the engine without a window
// (the fault matrix, the fuzz targets, the benchmark): progress is dropped, a question is answered
// Yes and every other box OK, no slot holds a picture and no file is chosen. Each user overrides
// what it wants to see.

#include <optional>
#include <string>

#include "engine/EngineHost.h"

namespace zoptra {

class QuietHost : public EngineHost {
  public:
    void BeginProgress(const std::u16string&, int, ProgressKind) override {}
    void EndProgress() override {}
    void StepProgress(int, int) override {}
    void ShowItemProgress(const std::u16string&, const std::u16string&, int) override {}
    void SetProgressMax(int, int) override {}
    void StopProgressClock() override {}
    void ShowLogOnRichEdit(const std::u16string&, bool) override {}
    MsgAnswer ShowMsg(const std::u16string&, MsgIcon icon) override {
        return icon == MsgIcon::Question ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    void SetWindowEnabled(bool) override {}
    std::optional<Pixels> SlotPicture(int) override { return std::nullopt; }
    std::string ChosenFile() override { return {}; }
};

}  // namespace zoptra

#pragma once
// The engine's front end in the fault tests: answers Yes to the opening question, OK to every
// other box, and records what the operator would have seen.

#include <optional>
#include <string>
#include <vector>

#include "engine/EngineHost.h"
#include "engine/testing/QuietHost.h"

namespace zoptra::faults {

// The application object (the engine needs an event loop).
void EnsureApplication();

class HeadlessHost : public QuietHost {
  public:
    void ShowLogOnRichEdit(const std::u16string& text, bool) override { log.push_back(text); }
    MsgAnswer ShowMsg(const std::u16string& text, MsgIcon icon) override {
        boxes.push_back(text);
        return icon == MsgIcon::Question ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    void SetWindowEnabled(bool enabled) override { enabled_.push_back(enabled); }
    std::string ChosenFile() override { return chosenFile; }
    void JobFinished(const JobResult& result) override { results.push_back(result); }

    std::string chosenFile;
    std::vector<std::u16string> log;
    std::vector<std::u16string> boxes;
    std::vector<bool> enabled_;
    std::vector<JobResult> results;
};

// Runs the event loop until the host has seen the end of a job, at most guardMs of real time;
// then lets whatever is still queued run, so that a second end would be seen too.
bool RunUntilJobEnds(const HeadlessHost& host, int guardMs = 60000);

}  // namespace zoptra::faults

#pragma once
// The display commands of the window and of its tabs, each run on the line thread while the
// window's event loop goes on (TfrmZoptraMain::RunOnLine). Once the window is closing they send
// nothing more and fail with kStoppingText, so that a group of commands ends at its next step.

#include <functional>
#include <memory>

#include "ui/main/MainWindowSeams.h"
#include "ui/tabs/TabCommands.h"

namespace zoptra {

inline constexpr char16_t kStoppingText[] = u"Stopping ...";

struct LineRunner {
    std::function<void(const std::function<void()>&)> run;  // runs work on the line thread
    std::function<bool()> stopping;                         // the window is closing
};

std::unique_ptr<WindowCommands> WindowCommandsOnLine(WindowCommands& inner, LineRunner runner);
std::unique_ptr<TabCommands> TabCommandsOnLine(TabCommands& inner, LineRunner runner);

}  // namespace zoptra

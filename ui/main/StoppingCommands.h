#pragma once
// The display commands of the window and of its tabs as the window's jobs call them on the line
// thread: once the line is asked to stop (the window is closing) they send nothing more and fail
// with kStoppingText, so that a group of commands ends at its next step. The speed and the port
// are still put back, so the display returns to the operator's speed.

#include <functional>
#include <memory>

#include "ui/main/MainWindowSeams.h"
#include "ui/tabs/TabCommands.h"

namespace zoptra {

inline constexpr char16_t kStoppingText[] = u"Stopping ...";

std::unique_ptr<WindowCommands> StoppingWindowCommands(WindowCommands& inner,
                                                       std::function<bool()> stopping);
std::unique_ptr<TabCommands> StoppingTabCommands(TabCommands& inner,
                                                 std::function<bool()> stopping);

}  // namespace zoptra

#pragma once
// What the picture, display-test and service tabs may reach of the main window that holds
// them: the interface the tabs declared (ui/tabs/TabContext.h), implemented by
// TfrmZoptraMain. One interface, so that the tabs and the window agree on one set of message
// icons and answers (those of engine/EngineHost.h).

#include "ui/tabs/TabContext.h"

namespace zoptra {

using MainWindowContext = TabContext;

}  // namespace zoptra

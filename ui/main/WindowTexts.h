#pragma once
// The window's own texts beside the captions of the form, in the window's language: the port
// list's entries and tool tips, the code-page coverage of the welcome lines, the status bar's
// "Stopping ...". The layers below write these in English for zoptra-cli; the window says them
// again through Qt's translation (context "WindowTexts", ui/main/i18n/zoptra_zh_CN.ts).

#include <QString>
#include <cstddef>
#include <vector>

#include "comm/PortIdentity.h"

namespace zoptra {

// "ttyUSB0 — FT232R USB UART (0403:6001)", "TQ410-MK-4242 — virtual display TQ410-MK",
// "ttyS0 — built-in serial port".
QString PortEntryLabel(const PortIdentity& port);

// The path, then one "label: value" line per identity field that is known.
QString PortEntryTip(const PortIdentity& port);

// "Line 1: 5 characters become ?" (line 1 or 2).
QString WelcomeLineLoss(int line, std::size_t count);

// "Both lines fit in: CP866, WCP1251", or that no page of the list holds them.
QString PagesHoldingBothLines(const std::vector<int>& rows);

// The status bar while the window waits for the line work to end before it closes.
QString StoppingText();

}  // namespace zoptra

#pragma once
// "All Download": every display setting of the record, one command after the other, with one
// report at the end. Runs to its end inside the call on the calling thread; every command
// opens and closes the port itself, nothing is authenticated and the line speed stays.

#include <string>
#include <vector>

#include "engine/EngineHost.h"

namespace zoptra {

struct TDisplayInfo;

struct AllDownloadReport {
    // "Download: \r\n\r\n" followed by every line and its CR LF: the job report that a later
    // time-out box shows in front of "Time Out!".
    std::u16string jobReport;
    // One line per command: its label filled up with blanks to 30 characters, then
    // "Success " or "Failed " (without the CR LF).
    std::vector<std::u16string> lines;
    bool anyFailed = false;
    // The icon of the final box: Warning when any line says "Failed", else Information.
    MsgIcon icon = MsgIcon::Information;
};

// Sends the fourteen commands in their fixed order, driving the host's progress display
// (BeginProgress ... EndProgress); a failed command does not stop the sequence. Shows no box:
// the caller asks first ("Do you want to download all settings?") and shows the report.
AllDownloadReport RunAllDownload(const TDisplayInfo& info, EngineHost& host);

}  // namespace zoptra

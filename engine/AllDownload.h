#pragma once
// "All Download": every display setting of the record, one command after the other, with one
// report at the end. Every command opens and closes the port itself; nothing is authenticated
// and the line speed stays.
//
// The sequence is an explicit list of commands (AllDownloadCommands), so that a caller can pass
// it through a filter before it is sent. AllDownloadRun sends it one command at a time, so that
// a driver can let its event loop run, or stop, between two commands; RunAllDownload sends it
// all inside the call.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/EngineHost.h"
#include "engine/SettingCommand.h"

namespace zoptra {

class DisplayLine;
class SettingSender;
struct TDisplayInfo;

inline constexpr int kProgressUnchanged = -1;

// The window's "Setting" button that sends a command of the record (with the commands of its
// group, in their order).
enum class SettingGroup : std::uint8_t {
    Brightness,
    Header,
    Main,  // with MainText: the main text's button
    Footer,
    Welcome,
    CodePage,
    MainText,
    PictureShow,  // the picture tab's
    Basic,        // command set and baud rate, each a button of its own
};

// What a "Setting" button does after a command of its group that went out.
enum class GroupWait : std::uint8_t {
    None,
    Display,  // waits for the display; no answer fails the button ("Not found the devies:")
    Pause,    // 1000 ms, so that the display has taken the code page before "Done!"
};

struct AllDownloadCommand {
    std::u16string section;  // shown before the first command of a section; empty otherwise
    std::u16string label;    // the start of its report line
    SettingCommand command;
    int progressAfter = kProgressUnchanged;
    bool waitAfter = true;  // the display is waited for (LcdWaitDevice) after the command
    SettingGroup group = SettingGroup::Basic;
    GroupWait groupWait = GroupWait::None;  // a "Setting" button's wait after it
    // Not sent, because the display holds its value already: its report line says "Skipped ".
    // The wait after it still runs when a command before it waits for its confirmation.
    bool skip = false;
};

// The fourteen commands of the record, in their fixed order.
std::vector<AllDownloadCommand> AllDownloadCommands(const TDisplayInfo& info);

// The settings that the fourteen leave out, each through its own setting command, in this
// order: the main text, the picture show (selection, standby time, interval), the command set
// and the baud rate last, whose wait finds the display at its new speed (and so confirms it).
// A command set or a baud code in no row of its list has no command: it is left out.
std::vector<AllDownloadCommand> RestOfSettingsCommands(const TDisplayInfo& info);

// The commands of these groups, in the order of the two lists above: what a group's "Setting"
// button sends.
std::vector<AllDownloadCommand> SettingGroupCommands(const TDisplayInfo& info,
                                                     std::initializer_list<SettingGroup> groups);

// A "Setting" button's run: each command only when the one before went out, each followed by
// its groupWait (waitDisplay waits for the display); false with the first failure's text.
bool SendSettingGroup(const std::vector<AllDownloadCommand>& commands, SettingSender& sender,
                      const std::function<bool(std::u16string&)>& waitDisplay,
                      std::u16string& errText);

struct AllDownloadReport {
    // "Download: \r\n\r\n" followed by every line and its CR LF: the job report that a later
    // time-out box shows in front of "Time Out!".
    std::u16string jobReport;
    // One line per command: its label filled up with blanks to 30 characters, then
    // "Success ", "Failed " or "Skipped " (without the CR LF).
    std::vector<std::u16string> lines;
    bool anyFailed = false;
    // The icon of the final box: Warning when any line says "Failed", else Information.
    MsgIcon icon = MsgIcon::Information;
};

// A command is judged by its echo where the display gives one. A command without a reply
// counts as sent only when the display answers the next wait after it (for "InterChar", which
// has no wait of its own, the wait after "CodePage"): a display that answers nothing fails
// every line.
class AllDownloadRun {
  public:
    // `stop` (optional) breaks a wait for the display off between two probes.
    AllDownloadRun(std::vector<AllDownloadCommand> commands, DisplayLine& line, EngineHost& host,
                   std::function<bool()> stop = {});

    // BeginProgress("All Settings Downloading......", 100, ProgressKind::Settings).
    void Begin();
    bool AtEnd() const { return next_ >= commands_.size(); }
    // Sends the next command, shows its progress and waits for the display where it says so.
    void SendNext();
    // EndProgress; the report with the lines of the commands sent so far.
    AllDownloadReport Finish();

  private:
    enum class Verdict { Failed, Succeeded, Unconfirmed, Skipped };

    std::vector<AllDownloadCommand> commands_;
    DisplayLine& line_;
    EngineHost& host_;
    std::function<bool()> stop_;
    std::size_t next_ = 0;
    std::vector<Verdict> verdicts_;  // one per command sent
};

// Sends the whole list, driving the host's progress display (BeginProgress ... EndProgress);
// a failed command does not stop the sequence. Shows no box: the caller asks first ("Do you
// want to download all settings?") and shows the report.
AllDownloadReport RunAllDownload(std::vector<AllDownloadCommand> commands, DisplayLine& line,
                                 EngineHost& host);

}  // namespace zoptra

#pragma once
// The engine's only way to the front end. The window, the command-line front end and the tests
// implement it; the engine calls it on the thread that owns the engine (the thread of the Qt
// event loop), never from its receive thread or its worker.

#include <optional>
#include <string>

#include "imaging/Pixels.h"

namespace zoptra {

enum class MsgIcon { Information, Warning, Error, Question };

// What the operator pressed. A question (MsgIcon::Question) offers Yes and No; every other box
// only OK.
enum class MsgAnswer { Ok, Yes, No };

// How a job ended.
enum class JobEnd {
    Done,        // the queue reached its end mark: "Done! [Succeed n / Failed m]"
    Failed,      // a flow could not start, or the line went away: an error box ended the job
    TimedOut,    // the display stopped asking: "Time Out!"
    NotStarted,  // authentication, opening or the first probe failed; nothing was sent
    Declined,    // the operator answered No to the opening question
};

struct JobResult {
    JobEnd end = JobEnd::Done;
    int succeeded = 0;       // items whose transfer the display confirmed
    int failed = 0;          // items whose CRC differed or whose CRC report failed
    std::u16string message;  // the text of the box that ended the job
    int notSent = 0;         // items a job broken off by a vanished display never sent
};

// What a progress display is begun for; the window empties what belongs to the job.
enum class ProgressKind {
    Settings,  // All Download: the bar and its panels only
    Items,     // the items of the download table: the log view is emptied as well
    Pictures,  // the picture job: the progress bar over the slots is reset as well
};

class EngineHost {
  public:
    virtual ~EngineHost() = default;

    // Progress display. Positions are positions of the download list (1 to 93); a picture
    // position (77 to 90) also drives the progress bar over that slot's thumbnail.
    virtual void BeginProgress(const std::u16string& stepText, int maximum, ProgressKind kind) = 0;
    virtual void EndProgress() = 0;
    virtual void StepProgress(int position, int itemPos) = 0;
    virtual void ShowItemProgress(const std::u16string& stepText, const std::u16string& dataText,
                                  int itemPos) = 0;
    virtual void SetProgressMax(int maximum, int itemPos) = 0;
    // Stops the one-second clock of the progress display without hiding anything.
    virtual void StopProgressClock() = 0;

    // One line of the transfer log; error lines are shown in red.
    virtual void ShowLogOnRichEdit(const std::u16string& text, bool isError) = 0;

    // A modal message box with the caption "Zoptra".
    virtual MsgAnswer ShowMsg(const std::u16string& text, MsgIcon icon) = 0;

    // actBtnEnable (true) / actBtnDisable (false): the tabs, the connection group and the
    // button row.
    virtual void SetWindowEnabled(bool enabled) = 0;

    // The picture the operator put into slot 73 to 86; nothing while the slot still shows its
    // placeholder.
    virtual std::optional<Pixels> SlotPicture(int slot) = 0;

    // The file chosen in the service tab for the selected item; empty when there is none.
    virtual std::string ChosenFile() = 0;

    // Called once at the end of every job started on the engine, however it ended, after the
    // box that ended it has been shown.
    virtual void JobFinished(const JobResult& result) { (void)result; }
};

}  // namespace zoptra

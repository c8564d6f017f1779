// The interrupt watch on Windows: Ctrl-C, Ctrl-Break and a closed console reach a handler that
// the system runs on a thread of its own (SetConsoleCtrlHandler). The handler notes the event for
// Poll and says on stderr what the wind-down waits for; on a closed console, which the system
// ends when the handler returns, it waits for the wind-down (at most the few seconds the system
// grants). A second event is left to the system's own handler, which ends the process at once.
// Watches nest as on Linux: an inner one takes the events and gives them back when it ends.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>

#include "app/cli/CliInterrupt.h"

namespace zoptra::cli {
namespace {

// The events, as Signal() reports them: the console event's number plus one, so that 0 stays
// "none".
constexpr int kCtrlC = CTRL_C_EVENT + 1;
constexpr int kCtrlBreak = CTRL_BREAK_EVENT + 1;
constexpr int kConsoleClosed = CTRL_CLOSE_EVENT + 1;
// The system ends a process whose console closed about five seconds after the event.
constexpr DWORD kClosingWaitMs = 4500;

std::atomic<int> gPending{0};
std::atomic<int> gSeen{0};
std::atomic<int> gWatches{0};
HANDLE gWoundDown = nullptr;  // set when the outermost watch ends
std::mutex gNotesMutex;
std::string gHead;
std::string gFirst;
std::string gSecond;

void Say(const std::string& text) {
    const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (err != nullptr && err != INVALID_HANDLE_VALUE)
        ::WriteFile(err, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

BOOL WINAPI OnConsoleEvent(DWORD type) {
    const int event = type == CTRL_C_EVENT       ? kCtrlC
                      : type == CTRL_BREAK_EVENT ? kCtrlBreak
                                                 : kConsoleClosed;
    std::string note;
    {
        std::lock_guard<std::mutex> lock(gNotesMutex);
        note = gHead + SignalName(event) + (gSeen.load() == 0 ? gFirst : gSecond);
    }
    if (gSeen.fetch_add(1) != 0) {
        Say(note);
        return FALSE;  // the system's handler ends the process
    }
    gPending = event;
    Say(note);
    if (event == kConsoleClosed && gWoundDown != nullptr)
        ::WaitForSingleObject(gWoundDown, kClosingWaitMs);
    return TRUE;
}

}  // namespace

InterruptWatch::InterruptWatch(std::function<void(int)> onSignal, int operatorBaud, bool clearLine)
    : InterruptWatch(std::move(onSignal), TransferInterruptNotes(operatorBaud), clearLine) {}

InterruptWatch::InterruptWatch(std::function<void(int)> onSignal, const InterruptNotes& notes,
                               bool clearLine)
    : onSignal_(std::move(onSignal)) {
    {
        std::lock_guard<std::mutex> lock(gNotesMutex);
        outerHead_ = gHead;
        outerFirst_ = gFirst;
        outerSecond_ = gSecond;
        gHead = std::string(clearLine ? "\r\033[K" : "") + "zoptra-cli: ";
        gFirst = notes.first;
        gSecond = notes.second;
    }
    outerSeen_ = gSeen.load();
    gSeen = 0;
    if (gWatches.fetch_add(1) == 0) {
        if (gWoundDown == nullptr)
            gWoundDown = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        ::ResetEvent(gWoundDown);
        ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    }
}

InterruptWatch::~InterruptWatch() {
    // An event the inner watch took and nobody polled for goes to the outer one.
    Drain();
    {
        std::lock_guard<std::mutex> lock(gNotesMutex);
        gHead = outerHead_;
        gFirst = outerFirst_;
        gSecond = outerSecond_;
    }
    gSeen = outerSeen_;
    if (gWatches.fetch_sub(1) == 1) {
        ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
        ::SetEvent(gWoundDown);  // a closing console's handler may end the process now
    }
}

void InterruptWatch::Drain() {
    const int event = gPending.exchange(0);
    if (event != 0 && signal_ == 0) {
        signal_ = event;
        onSignal_(signal_);
    }
}

const char* SignalName(int signal) {
    switch (signal) {
        case kCtrlC:
            return "CTRL_C_EVENT";
        case kCtrlBreak:
            return "CTRL_BREAK_EVENT";
        case kConsoleClosed:
            return "CTRL_CLOSE_EVENT";
        default:
            return "a console event";
    }
}

}  // namespace zoptra::cli

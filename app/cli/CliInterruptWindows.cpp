// The interrupt watch on Windows: Ctrl-C, Ctrl-Break and a closed console reach a handler that
// the system runs on a thread of its own (SetConsoleCtrlHandler). The handler notes the event for
// Poll and says on stderr what the wind-down waits for; on a closed console, which the system
// ends when the handler returns, it waits for the wind-down (at most the few seconds the system
// grants). A second Ctrl-C is left to the system's own handler, which ends the process at once.
#include <windows.h>

#include <atomic>
#include <string>

#include "app/cli/CliInterrupt.h"
#include "engine/QueueRules.h"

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
std::atomic<HANDLE> gWoundDown{nullptr};
std::string gFirstTail;
std::string gSecondTail;
std::string gHead;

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
    if (gSeen.fetch_add(1) != 0) {
        Say(gHead + SignalName(event) + gSecondTail);
        return FALSE;  // the system's handler ends the process
    }
    gPending = event;
    Say(gHead + SignalName(event) + gFirstTail);
    if (event == kConsoleClosed) {
        if (const HANDLE done = gWoundDown.load())
            ::WaitForSingleObject(done, kClosingWaitMs);
    }
    return TRUE;
}

}  // namespace

InterruptWatch::InterruptWatch(std::function<void(int)> onSignal, int operatorBaud, bool clearLine)
    : onSignal_(std::move(onSignal)) {
    gHead = std::string(clearLine ? "\r\033[K" : "") + "zoptra-cli: ";
    gFirstTail =
        ": breaking the transfer off; waiting for the display to finish its step and let go of "
        "what it receives, then setting it back to " +
        std::to_string(operatorBaud) + " baud (Ctrl-C again ends at once)\n";
    gSecondTail = " again: ending at once; the display may still be at " +
                  std::to_string(kTransferBaudRate) +
                  " baud (the next Connect's sweep finds it there)\n";
    gSeen = 0;
    gPending = 0;
    gWoundDown = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

InterruptWatch::~InterruptWatch() {
    ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    if (const HANDLE done = gWoundDown.exchange(nullptr)) {
        ::SetEvent(done);
        ::CloseHandle(done);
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

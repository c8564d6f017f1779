#pragma once
// The signals that end a run while a transfer runs: SIGINT (Ctrl-C), SIGTERM, SIGHUP (a closed
// terminal) and SIGPIPE (a reader that went away). The handler does only what a handler may: it
// writes the signal's number into a pipe, which Poll reads on the engine's thread while the job
// is waited for, to call the callback there (which breaks the job off), and it says at once on
// stderr what the wind-down waits for. A second signal (a broken pipe repeats and does not count)
// ends the process at once by that signal, saying that the display may still be at the transfer
// speed. The previous handlers come back when the watch ends. One watch at a time.
// On Windows the console's events take the signals' place (app/cli/CliInterruptWindows.cpp):
// Ctrl-C, Ctrl-Break and a closed console, named CTRL_C_EVENT, CTRL_BREAK_EVENT,
// CTRL_CLOSE_EVENT.

#if !defined(_WIN32)
#include <csignal>
#endif

#include <array>
#include <cstddef>
#include <functional>
#include <string>

namespace zoptra::cli {

// What a watch says on stderr at once, after "zoptra-cli: " and the signal's name, at the first
// signal and at a second one (which ends the process).
struct InterruptNotes {
    std::string first;
    std::string second;
    // SIGPIPE too: a transfer's reader that went away breaks it off. Without it a closed pipe
    // keeps its effect (an output failure).
    bool brokenPipe = true;
};

// The notes of a run of several exchanges (the sweep, apply's settings, line-check): it stops
// after the exchange in progress.
InterruptNotes ExchangeInterruptNotes();

// The notes of a transfer: it is broken off and the display set back to operatorBaud.
InterruptNotes TransferInterruptNotes(int operatorBaud);

class InterruptWatch {
  public:
    // onSignal gets the first signal, on the thread that made the watch. operatorBaud is the
    // speed the wind-down sets the display back to; clearLine: stderr shows a progress bar,
    // which the notes clear first.
    InterruptWatch(std::function<void(int)> onSignal, int operatorBaud, bool clearLine);
    // A watch with notes of its own. Watches nest: an inner one (a transfer's, inside the run's)
    // takes the signals while it lives and gives them back to the outer one when it ends.
    InterruptWatch(std::function<void(int)> onSignal, const InterruptNotes& notes, bool clearLine);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // The first signal seen, 0 when none.
    int Signal() const { return signal_; }

    // Takes what the handler wrote: while a job is waited for, and after a flow that puts the
    // line back by itself and is let run to its end.
    void Poll() { Drain(); }

    static constexpr std::size_t kNoteSize = 320;
    static constexpr std::size_t kSignalCount = 4;

  private:
    void Drain();

    std::function<void(int)> onSignal_;
    int signal_ = 0;
#if defined(_WIN32)
    // What the outer watch had, given back at the end.
    int outerSeen_ = 0;
    std::string outerFirst_;
    std::string outerSecond_;
    std::string outerHead_;
#else
    int pipe_[2] = {-1, -1};
    // What the outer watch had, given back at the end.
    std::array<struct sigaction, kSignalCount> old_{};
    std::array<bool, kSignalCount> taken_{};
    int outerWriteEnd_ = -1;
    int outerSeen_ = 0;
    std::array<char, kNoteSize> outerFirst_{};
    std::array<char, kNoteSize> outerSecond_{};
#endif
};

// "SIGINT", "SIGTERM", "SIGHUP", "SIGPIPE".
const char* SignalName(int signal);

}  // namespace zoptra::cli

/*
 * Carries a signal from an asynchronous handler to ordinary code through a non-blocking pipe. The
 * constructor prepares the texts and the pipe in globals before it installs the handler, which
 * then only reads them, counts signals and writes bytes. Drain later reads the pipe and runs the
 * callback outside the handler. Each watch saves the globals and signal actions it replaces and
 * its destructor puts them back, so nested watches must end in reverse order.
 */
#include "app/cli/CliInterrupt.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <string>

namespace zoptra::cli {
namespace {

constexpr std::array<int, 4> kSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// What the handler needs, made before it can run: it may neither allocate nor format.
constexpr std::size_t kNoteSize = InterruptWatch::kNoteSize;
std::atomic<int> gWriteEnd{-1};
std::atomic<int> gSeen{0};
std::array<char, kNoteSize> gFirstNote{};
std::array<char, kNoteSize> gSecondNote{};
static_assert(kSignals.size() == InterruptWatch::kSignalCount);

// A lock inside an atomic could deadlock if the handler interrupted the thread holding it.
static_assert(std::atomic<int>::is_always_lock_free, "the handler touches these atomics");

void Say(const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = write(STDERR_FILENO, text, left);
        if (n <= 0) {
            return;  // a closed terminal: nobody to tell
        }
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

void SayAbout(int signal, const std::array<char, kNoteSize>& note) {
    // The note is "\r\033[K" or nothing, then "zoptra-cli: ", then the rest after a NUL.
    Say(note.data());
    Say(SignalName(signal));
    Say(note.data() + std::strlen(note.data()) + 1);
}

// Ends the process by the signal's default action, so the parent sees a death by signal and not a
// plain exit. The signal is blocked while its own handler runs, so raise would leave it pending
// without the unblocking. Should raise return, the exit status is 128 plus the number, for example
// 130 for SIGINT (2).
[[noreturn]] void EndBy(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}

extern "C" void OnInterruptSignal(int signal) {
    const int savedErrno = errno;
    if (signal == SIGPIPE && gSeen.load() > 0) {
        errno = savedErrno;
        return;  // every later write to the closed pipe raises it again
    }
    // Counting and testing are one atomic step: the handler's mask is empty, so a SIGTERM can
    // interrupt a running SIGINT handler, and just one of them may count as the first.
    if (gSeen.fetch_add(1) == 0) {
        const int fd = gWriteEnd.load();
        if (fd >= 0) {
            const unsigned char byte = static_cast<unsigned char>(signal);
            (void)!write(fd, &byte, 1);
        }
        SayAbout(signal, gFirstNote);
    } else {
        SayAbout(signal, gSecondNote);
        EndBy(signal);
    }
    // The interrupted code may be about to check errno, which the writes above can change.
    errno = savedErrno;
}

// Head and tail of a note, kept apart by a NUL so the handler puts the signal's name between.
void Prepare(std::array<char, kNoteSize>& note, bool clearLine, const std::string& tail) {
    // Without clearLine the head is 12 bytes, so the NUL lands at index 12 and the tail starts at
    // 13, where SayAbout looks for it.
    const std::string head = std::string(clearLine ? "\r\033[K" : "") + "zoptra-cli: ";
    std::string text = head;
    text += '\0';
    text += tail;
    // At most 319 of the 320 bytes are used; the last stays NUL, which ends the tail for strlen
    // even when the text was cut.
    text.resize(std::min(text.size(), note.size() - 1));
    note.fill('\0');
    std::memcpy(note.data(), text.data(), text.size());
}

}  // namespace

InterruptWatch::InterruptWatch(std::function<void(int)> onSignal, int operatorBaud, bool clearLine)
    : InterruptWatch(std::move(onSignal), TransferInterruptNotes(operatorBaud), clearLine) {}

InterruptWatch::InterruptWatch(std::function<void(int)> onSignal, const InterruptNotes& notes,
                               bool clearLine)
    : onSignal_(std::move(onSignal)) {
    // Non-blocking on both ends: the handler can't hang on a full pipe, and Drain's loop ends when
    // the pipe is empty.
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return;  // no watch: the signals keep the effect they had
    }
    outerFirst_ = gFirstNote;
    outerSecond_ = gSecondNote;
    outerSeen_ = gSeen.load();
    outerWriteEnd_ = gWriteEnd.load();
    Prepare(gFirstNote, clearLine, notes.first);
    Prepare(gSecondNote, clearLine, notes.second);
    gSeen = 0;
    gWriteEnd = pipe_[1];
    struct sigaction action {};
    action.sa_handler = OnInterruptSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        // Remembered for the destructor, since old_ holds a saved action only for a signal taken
        // here.
        taken_[i] = kSignals[i] != SIGPIPE || notes.brokenPipe;
        if (taken_[i]) {
            sigaction(kSignals[i], &action, &old_[i]);
        }
    }
}

InterruptWatch::~InterruptWatch() {
    if (pipe_[0] < 0) {
        return;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (taken_[i]) {
            sigaction(kSignals[i], &old_[i], nullptr);
        }
    }
    // Put back before the pipe closes, so that a handler starting afterwards doesn't pick up a
    // closed descriptor.
    gWriteEnd = outerWriteEnd_;
    gSeen = outerSeen_;
    gFirstNote = outerFirst_;
    gSecondNote = outerSecond_;
    close(pipe_[0]);
    close(pipe_[1]);
}

void InterruptWatch::Drain() {
    unsigned char byte = 0;
    while (read(pipe_[0], &byte, 1) == 1) {
        // Later bytes are still read but dropped, so the callback runs at most once per watch.
        if (signal_ == 0) {
            signal_ = byte;
            onSignal_(signal_);
        }
    }
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        case SIGPIPE:
            return "SIGPIPE";
        default:
            return "a signal";
    }
}

}  // namespace zoptra::cli

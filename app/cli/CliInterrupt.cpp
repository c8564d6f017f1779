#include "app/cli/CliInterrupt.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include <QSocketNotifier>

namespace zoptra::cli {
namespace {

std::atomic<int> gWriteEnd{-1};
struct sigaction gOldInt {};
struct sigaction gOldTerm {};

extern "C" void OnInterruptSignal(int signal) {
    const int fd = gWriteEnd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        const int savedErrno = errno;
        (void)!write(fd, &byte, 1);
        errno = savedErrno;
    }
}

}  // namespace

InterruptWatch::InterruptWatch(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return;  // no watch: the signals keep their default effect
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { Drain(); });
    gWriteEnd = pipe_[1];
    struct sigaction action {};
    action.sa_handler = OnInterruptSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &gOldInt);
    sigaction(SIGTERM, &action, &gOldTerm);
}

InterruptWatch::~InterruptWatch() {
    if (pipe_[0] < 0) {
        return;
    }
    sigaction(SIGINT, &gOldInt, nullptr);
    sigaction(SIGTERM, &gOldTerm, nullptr);
    gWriteEnd = -1;
    notifier_.reset();
    close(pipe_[0]);
    close(pipe_[1]);
}

void InterruptWatch::Drain() {
    unsigned char byte = 0;
    while (read(pipe_[0], &byte, 1) == 1) {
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
        default:
            return "a signal";
    }
}

}  // namespace zoptra::cli

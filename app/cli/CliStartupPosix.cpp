#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "app/cli/CliStartup.h"

namespace zoptra::cli {
namespace {

// A standard descriptor the caller closed is held by /dev/null, opened read-only: the serial
// port then never takes its number (the output would go to the display), and every write to it
// fails, so that the run reports lost output instead of success.
void HoldClosedStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            (void)open("/dev/null", O_RDONLY);  // takes the lowest free number: this one
        }
    }
}

}  // namespace

Startup PrepareRun(int argc, char* argv[]) {
    HoldClosedStandardDescriptors();
    // A reader that went away (| head -1) is a write error to report, not a silent death;
    // during a transfer the job's watch takes SIGPIPE and breaks the job off.
    std::signal(SIGPIPE, SIG_IGN);
    Startup startup;
    startup.args.assign(argv + 1, argv + argc);
    startup.stdinIsTerminal = isatty(STDIN_FILENO) == 1;
    startup.stderrIsTerminal = isatty(STDERR_FILENO) == 1;
    return startup;
}

}  // namespace zoptra::cli

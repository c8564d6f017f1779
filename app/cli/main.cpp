// zoptra-cli: every display operation from a shell. One run holds one port and shares nothing
// with other runs, so many displays are served by running it once per port in parallel.

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "app/cli/CliRun.h"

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

int main(int argc, char* argv[]) {
    HoldClosedStandardDescriptors();
    // A reader that went away (| head -1) is a write error to report, not a silent death;
    // during a transfer the job's watch takes SIGPIPE and breaks the job off.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zoptra-cli"));
    std::vector<std::string> args(argv + 1, argv + argc);
    zoptra::cli::CliIo io{std::cout, std::cerr, false, false, {}};
    io.stdinIsTerminal = isatty(STDIN_FILENO) == 1;
    io.stderrIsTerminal = isatty(STDERR_FILENO) == 1;
    io.readLine = []() -> std::optional<std::string> {
        std::string line;
        if (!std::getline(std::cin, line)) {
            return std::nullopt;
        }
        return line;
    };
    return zoptra::cli::RunCli(args, io);
}

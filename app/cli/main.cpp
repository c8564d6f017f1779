// zoptra-cli: every display operation from a shell. One run holds one port and shares nothing
// with other runs, so many displays are served by running it once per port in parallel.

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "app/cli/CliRun.h"

int main(int argc, char* argv[]) {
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

// zoptra-cli: every display operation from a shell. One run holds one port and shares nothing
// with other runs, so many displays are served by running it once per port in parallel.

#include <iostream>
#include <string>
#include <vector>

#include "app/cli/CliRun.h"
#include "app/cli/CliStartup.h"

int main(int argc, char* argv[]) {
    const zoptra::cli::Startup startup = zoptra::cli::PrepareRun(argc, argv);
    zoptra::cli::CliIo io{std::cout, std::cerr, false, false, {}};
    io.stdinIsTerminal = startup.stdinIsTerminal;
    io.stderrIsTerminal = startup.stderrIsTerminal;
    io.readLine = []() -> std::optional<std::string> {
        std::string line;
        if (!std::getline(std::cin, line)) {
            return std::nullopt;
        }
        return line;
    };
    return zoptra::cli::RunCli(startup.args, io);
}

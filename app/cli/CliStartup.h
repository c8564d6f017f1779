#pragma once
// What a run of zoptra-cli takes from its system before the first command: standard streams
// that are safe to write, the arguments as UTF-8, and whether stdin and stderr are terminals.
// One file per system: app/cli/CliStartupPosix.cpp, app/cli/CliStartupWindows.cpp.

#include <string>
#include <vector>

namespace zoptra::cli {

struct Startup {
    std::vector<std::string> args;  // after the program's name, UTF-8
    bool stdinIsTerminal = false;
    bool stderrIsTerminal = false;
};

Startup PrepareRun(int argc, char* argv[]);

}  // namespace zoptra::cli

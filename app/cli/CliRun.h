#pragma once
// zoptra-cli as a function, so that tests run it in-process: the arguments after the program
// name, the two output streams and what is known about the terminal.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zoptra::cli {

// Exit status.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;     // the display refused or failed, or an item failed
inline constexpr int kExitUsage = 2;      // usage or input file error; nothing was sent
inline constexpr int kExitNoDisplay = 3;  // no display found, or the port is not usable

struct CliIo {
    std::ostream& out;
    std::ostream& err;
    bool stdinIsTerminal = false;   // questions are asked only on a terminal
    bool stderrIsTerminal = false;  // the progress bar is drawn only on a terminal
    // One line typed by the operator; nothing at the end of the input.
    std::function<std::optional<std::string>()> readLine;
};

// Runs one command. Needs a Qt core application object (the transfer jobs run on its event
// loop). Leaves the display port and the connection values as it found them.
int RunCli(const std::vector<std::string>& args, CliIo& io);

}  // namespace zoptra::cli

#pragma once
// The command line of zoptra-cli: the command, its arguments and its own options, with the
// global options before the command or among its arguments.

#include <optional>
#include <string>
#include <vector>

namespace zoptra::cli {

struct GlobalOptions {
    std::string port;         // -p: empty means the only port there is
    std::optional<int> baud;  // -b: one speed of the display, no sweep
    bool json = false;        // --json: one JSON object per line on stdout
    bool verbose = false;     // -v: the protocol log on stderr
    bool yes = false;         // --yes: destructive commands run without asking
    bool help = false;        // -h: usage on stdout
    bool version = false;     // --version: the version on stdout
};

struct CommandLine {
    GlobalOptions global;
    std::string command;
    std::vector<std::string> positional;  // the command's arguments, in order
    // The command's own options by name without dashes ("at", "codepage", "align", "picture",
    // "image", "o", "count"), each with its value; a switch ("changed-only") with an empty one.
    std::vector<std::pair<std::string, std::string>> options;

    std::optional<std::string> Option(const std::string& name) const;
};

struct ParseResult {
    std::optional<CommandLine> line;
    std::string error;  // one line, when line is empty
};

// Splits argv (without the program name). Fails on an unknown global option, a global option
// without its value, a -b that is not one of the five speeds, a missing or unknown command,
// an option the command does not take, and a wrong number of arguments.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

// The usage text printed by -h and after a usage error.
std::string UsageText();

}  // namespace zoptra::cli

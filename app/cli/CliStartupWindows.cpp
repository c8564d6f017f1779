#include <fcntl.h>
#include <io.h>
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>

#include <cstdio>

#include "app/cli/CliStartup.h"
#include "core/Utf.h"

namespace zoptra::cli {
namespace {

// The arguments as the system has them, UTF-16, rather than main's, which Windows hands over in
// the ANSI code page (a file name in Chinese or with a letter beyond it would arrive as "?").
std::vector<std::string> WideArguments(int argc, char* argv[]) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    if (wide == nullptr)
        return std::vector<std::string>(argv + 1, argv + argc);
    for (int i = 1; i < count; ++i) {
        const std::wstring arg(wide[i]);
        args.push_back(Utf16ToUtf8(std::u16string(arg.begin(), arg.end())));
    }
    ::LocalFree(wide);
    return args;
}

}  // namespace

Startup PrepareRun(int argc, char* argv[]) {
    // The output is bytes: in text mode the C runtime would turn every "\n" of a --json line
    // into "\r\n", and a "\r\n" of a text into "\r\r\n".
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // The texts are UTF-8; a console shows them as such.
    ::SetConsoleOutputCP(CP_UTF8);
    Startup startup;
    startup.args = WideArguments(argc, argv);
    startup.stdinIsTerminal = _isatty(_fileno(stdin)) != 0;
    startup.stderrIsTerminal = _isatty(_fileno(stderr)) != 0;
    return startup;
}

}  // namespace zoptra::cli

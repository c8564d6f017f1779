// zoptra-vdisplay: one virtual display on a pseudo-terminal, until SIGINT or SIGTERM.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QGuiApplication>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "core/KeyFile.h"
#include "core/Utf.h"
#include "core/Version.h"
#include "tools/vdisplay/VirtualDisplay.h"

namespace {

using namespace zoptra;

// Puts indent before each line and keeps the newline. Only text that ends in a newline is copied,
// so lines must end with one: "a\nb\n" gives both lines, "a\nb" gives only the first.
std::string Indented(const std::string& lines, const std::string& indent) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1) {
        out += indent + lines.substr(at, end + 1 - at);
    }
    return out;
}

void PrintUsage() {
    std::cout << "usage: zoptra-vdisplay [options]\n"
                 "       zoptra-vdisplay -h | --help | --version\n"
                 "  --model NAME              model name (default TQ410-MK); one of:\n"
                 "                            ";
    // The list is printed from the table itself, so a name added there appears here without a
    // change to this text.
    for (auto name : kVirtualModelNames) {
        std::cout << name << ' ';
    }
    std::cout << "\n"
                 "  --firmware-version N      version it reports (default 14)\n"
                 "  --baud B                  its line speed: 9600 19200 38400 57600 115200\n"
                 "  --found-baud B            the speed the tool finds the line at (default:\n"
                 "                            the display's own)\n"
                 "  --key-file F              authentication keys (else fresh keys are written\n"
                 "                            to a new key file whose path is printed)\n"
                 "  --pace                    pace the line at the real baud rate\n"
                 "  --turnaround-ms N         pause before every answer (16: an FTDI adapter)\n"
                 "  --fault NAME[=ARG]        misbehave (may be repeated):\n"
              << Indented(FaultSwitchHelp(), "    ")
              << "  --render-png FILE         keep FILE a picture of what the display shows\n"
                 "  --trace FILE              append a line with its time for every message in\n"
                 "                            and answer out\n"
                 "  --no-register             do not register the port for the tool's list\n"
                 "  --log FILE                append a line to FILE for each message taken in\n"
                 "                            and each item stored\n";
}

// Accepts plain decimal digits only: from_chars takes no sign or leading space for an unsigned,
// and the end check refuses trailing text. "96x" returns false but has already stored 96, so value
// counts only when the result is true.
bool ParseUnsigned(std::string_view text, unsigned& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Returns the exit status, so that main can report and leave in one statement.
int Fail(const std::string& text) {
    std::cerr << "zoptra-vdisplay: " << text << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    VirtualDisplayOptions options;
    std::string keyFile;
    std::string renderPng;
    std::string traceFile;
    std::string logFile;
    // Each branch tests the option name first and only then takes its value, so a value is
    // consumed at most once. When the value is refused, no later branch matches arg and the last
    // else reports the option: "--baud 96x" ends as "bad argument: --baud".
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next word whatever it looks like: "--trace --pace" makes "--pace" the file
        // name. At the end of the line it returns false and leaves i alone.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        unsigned n = 0;
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        } else if (arg == "--version") {
            std::cout << "zoptra-vdisplay " << kVersion << "\n";
            return 0;
        } else if (arg == "--model" && value(v)) {
            options.modelName = std::string(v);
        } else if (arg == "--firmware-version" && value(v) && ParseUnsigned(v, n)) {
            options.firmwareVersion = n;
        } else if (arg == "--baud" && value(v) && ParseUnsigned(v, n) && CodeOfBaud(n) >= 0) {
            options.baud = n;
        } else if (arg == "--found-baud" && value(v) && ParseUnsigned(v, n) && CodeOfBaud(n) >= 0) {
            options.foundBaud = n;
        } else if (arg == "--key-file" && value(v)) {
            keyFile = std::string(v);
        } else if (arg == "--pace") {
            options.pace = true;
        } else if (arg == "--turnaround-ms" && value(v) && ParseUnsigned(v, n) && n <= 10000) {
            options.turnaround = std::chrono::milliseconds(n);
        } else if (arg == "--fault" && value(v)) {
            std::string error;
            if (!ApplyFaultSwitch(v, options.faults, &error)) {
                return Fail(error);
            }
        } else if (arg == "--trace" && value(v)) {
            traceFile = std::string(v);
        } else if (arg == "--render-png" && value(v)) {
            renderPng = std::string(v);
        } else if (arg == "--no-register") {
            options.registerPort = false;
        } else if (arg == "--log" && value(v)) {
            logFile = std::string(v);
        } else {
            PrintUsage();
            return Fail("bad argument: " + std::string(arg));
        }
    }
    // An unknown name only earns a warning; the display still starts with it.
    if (VirtualModelRow(options.modelName) < 0) {
        std::cerr << "zoptra-vdisplay: warning: \"" << options.modelName
                  << "\" is not a model name of the family\n";
    }

    // Names the key file in use, given or freshly written; it is printed after the start.
    std::filesystem::path keyPath;
    if (!keyFile.empty()) {
        auto keys = ReadKeyFile(keyFile);
        if (!keys.ok()) {
            return Fail(Utf16ToUtf8(keys.error()));
        }
        if (!keys.value().warning.empty()) {
            std::cerr << "zoptra-vdisplay: " << Utf16ToUtf8(keys.value().warning) << "\n";
        }
        options.keys = keys.value();
        keyPath = keyFile;
    } else {
        options.keys = GenerateDisplayKeys();
        std::string error;
        if (!WriteFreshDisplayKeyFile(options.keys, keyPath, &error)) {
            return Fail(error);
        }
    }

    // Signals are taken by the main thread alone, so every thread starts with them blocked.
    sigset_t handledSignals;
    // This must come before the GUI object and display.Start(), because a thread inherits the mask
    // of its creator. In a thread without it, any of these signals would take its default action
    // and end the process before the cleanup below. Blocking is also what lets signalfd collect
    // them; one that arrives early stays pending until it is read.
    sigemptyset(&handledSignals);
    sigaddset(&handledSignals, SIGINT);
    sigaddset(&handledSignals, SIGTERM);
    sigaddset(&handledSignals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &handledSignals, nullptr);

    std::unique_ptr<QGuiApplication> gui;
    if (!renderPng.empty()) {
        // Qt reads the platform name while the application object is constructed, so it is set
        // before that. A value from the user's environment wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // QGuiApplication keeps a reference to the count, which must therefore outlive it. A count
        // of 1 shows Qt the program name alone, not this tool's options.
        static int qtArgc = 1;
        gui = std::make_unique<QGuiApplication>(qtArgc, argv);
    }

    std::unique_ptr<FILE, int (*)(FILE*)> log(nullptr, fclose);
    if (!logFile.empty()) {
        // A link planted at the name is refused rather than followed.
        const int fd =
            open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Once fdopen succeeds, the stream owns fd and fclose closes it. If it fails, fd is still
        // ours and is closed by hand.
        if (fd < 0 || (log.reset(fdopen(fd, "a")), !log)) {
            if (fd >= 0) {
                close(fd);
            }
            return Fail("cannot open the log " + logFile);
        }
        // The callback holds a bare pointer to the stream, and the flush makes each line readable
        // while the tool runs.
        options.journal = [file = log.get()](const std::string& line) {
            std::fputs((line + "\n").c_str(), file);
            std::fflush(file);
        };
    }

    std::ofstream trace;
    if (!traceFile.empty()) {
        trace.open(traceFile, std::ios::app);
        if (!trace) {
            return Fail("cannot open " + traceFile);
        }
        options.trace = [&trace](const std::string& line) { trace << line << std::endl; };
    }
    // Declared after gui, log and trace, so it is destroyed first on every return: its thread has
    // ended before the streams its callbacks write to are closed.
    VirtualDisplay display(options);
    std::string error;
    if (!display.Start(&error)) {
        return Fail(error);
    }
    // One name=value pair per line, flushed at the end so that a program reading through a pipe
    // gets them while this one keeps running.
    std::cout << "port=" << display.PortPath() << "\n";
    if (!display.LinkPath().empty()) {
        std::cout << "link=" << display.LinkPath() << "\n";
    }
    std::cout << "key_file=" << keyPath.string() << "\n"
              << "model=" << options.modelName << "\n"
              << "baud=" << options.baud << "\n"
              << std::flush;

    // Signals arrive through a descriptor, so the wait can also tick for the picture.
    const int signalFd = signalfd(-1, &handledSignals, SFD_CLOEXEC);
    if (signalFd < 0) {
        return Fail("signalfd failed");
    }
    // A start value no real count reaches, so the first round draws a picture even when nothing
    // has arrived.
    std::uint64_t renderedAt = ~std::uint64_t{0};
    for (;;) {
        pollfd waitFor{signalFd, POLLIN, 0};
        int sig = 0;
        // Wakes at once for a signal, otherwise after 250 ms. On a timeout sig stays 0 and the
        // round only checks the line and the picture.
        if (poll(&waitFor, 1, 250) > 0) {
            signalfd_siginfo info{};
            if (read(signalFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
                sig = static_cast<int>(info.ssi_signo);
            }
        }
        if (sig == SIGINT || sig == SIGTERM) {
            break;
        }
        if (display.Phase() == TransferPhase::LineClosed) {
            std::cerr << "zoptra-vdisplay: the line was dropped (close-line)\n";
            break;
        }
        if (!renderPng.empty()) {
            const auto c = display.Counters();
            // The sum serves as a change mark: 5 commands and 2 items give 7, one more item gives
            // 8 and a new picture. SIGUSR1 forces one at an unchanged sum.
            const std::uint64_t state = c.commands + c.itemsStored;
            if (state != renderedAt || sig == SIGUSR1) {
                if (!display.RenderPng(renderPng, &error)) {
                    std::cerr << "zoptra-vdisplay: " << error << "\n";
                }
                // Set after a failure too, so an unwritable file is reported once per change and
                // not in every round.
                renderedAt = state;
            }
        }
    }
    close(signalFd);
    display.Stop();
    // Only a key file made by this run is removed; one given with --key-file stays. The error_code
    // form keeps a failed removal from throwing.
    if (keyFile.empty()) {
        std::error_code ec;
        std::filesystem::remove(keyPath, ec);
    }
    return 0;
}

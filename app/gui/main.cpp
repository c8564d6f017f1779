// The window program: the application titled "Zoptra", its main window, the event loop.

#include <QApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <string_view>

#include "core/Log.h"
#include "core/Version.h"
#include "ui/main/TfrmZoptraMain.h"

Q_LOGGING_CATEGORY(zoptraProtocol, "zoptra.protocol", QtWarningMsg)

namespace {

constexpr std::string_view kUsage =
    "usage: zoptra [-h | --help] [--version] [-platform NAME] [-display DISPLAY]\n"
    "  -h, --help          this text\n"
    "  --version           the version of Zoptra\n"
    "  -platform NAME      the window system plugin (xcb, wayland, offscreen ...)\n"
    "  -display DISPLAY    the X display to open\n"
    "The window configures a customer display on a serial port; zoptra-cli does the same from\n"
    "a shell.\n";

// --help and --version are answered before the window system is opened, so they work on a
// machine without a screen.
bool AnswerInformationOption(int argc, char* argv[], int& status) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
            status = 0;
            return true;
        }
        if (arg == "--version") {
            std::printf("zoptra %.*s\n", static_cast<int>(zoptra::kVersion.size()),
                        zoptra::kVersion.data());
            status = 0;
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (int status = 0; AnswerInformationOption(argc, argv, status)) {
        return status;
    }
    QApplication app(argc, argv);
    // No display name of its own: with one, the window system's title would read
    // "Zoptra v3.3 — Zoptra" instead of the window's caption alone.
    QApplication::setApplicationName(QStringLiteral("Zoptra"));
    // The protocol log goes to a logging category that is off unless enabled
    // (QT_LOGGING_RULES="zoptra.protocol=true").
    zoptra::SetLogSink([](std::u16string_view line) {
        qCDebug(zoptraProtocol).noquote()
            << QString::fromUtf16(line.data(), static_cast<qsizetype>(line.size()));
    });
    zoptra::TfrmZoptraMain window;
    window.show();
    const int result = QApplication::exec();
    zoptra::SetLogSink({});
    return result;
}

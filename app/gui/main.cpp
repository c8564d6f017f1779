// The window program: the application titled "Zoptra", its main window, the event loop.

#include <QApplication>
#include <QLoggingCategory>

#include "core/Log.h"
#include "ui/main/TfrmZoptraMain.h"

Q_LOGGING_CATEGORY(zoptraProtocol, "zoptra.protocol", QtWarningMsg)

int main(int argc, char* argv[]) {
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

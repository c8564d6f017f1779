// Draws the main window, connected to the display on the given port, into a PNG file:
//   zoptra-main-window-shot PORT FILE [TAB]
// TAB is the object name of the tab to show (default: the first); with a TAB the two service
// tabs are revealed first, as the service code does, so that all seven are drawn. PORT "auto" takes
// the system's port list as the tool does (the virtual displays' links included). The boxes of the
// connection are answered at once instead of shown.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTabWidget>
#include <cstdio>

#include "core/Utf.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/TfrmZoptraMain.h"

namespace {

class AnsweredBoxes : public zoptra::MessageBoxes {
  public:
    zoptra::MsgAnswer Show(QWidget*, const QString&, const QString& text,
                           zoptra::MsgIcon) override {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        return zoptra::MsgAnswer::No;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zoptra"));
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: zoptra-main-window-shot PORT FILE [TAB]\n");
        return 2;
    }
    const std::u16string port = QString::fromLocal8Bit(argv[1]).toStdU16String();
    AnsweredBoxes boxes;
    zoptra::MainWindowSeams seams;
    seams.messages = &boxes;
    if (port != u"auto") {
        seams.portList = [port](std::vector<zoptra::PortIdentity>& list, std::u16string&) {
            list.assign(1, zoptra::IdentifyPort(zoptra::Utf16ToUtf8(port)));
            return true;
        };
    }
    zoptra::TfrmZoptraMain window(std::move(seams));
    window.show();
    window.findChild<QAbstractButton*>(QStringLiteral("btnConnect"))->click();
    // Connect runs on the window's line: the loop runs until it and its follow-ups are over.
    QElapsedTimer guard;
    guard.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (window.IsWaitingOnLine() && guard.elapsed() < 60000);
    if (argc == 4) {
        window.RevealServiceTabs();
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        QWidget* page = window.findChild<QWidget*>(QString::fromLatin1(argv[3]));
        if (tabs == nullptr || page == nullptr) {
            std::fprintf(stderr, "no tab %s\n", argv[3]);
            return 2;
        }
        tabs->setCurrentWidget(page);
    }
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

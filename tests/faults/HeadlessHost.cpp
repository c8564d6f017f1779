#include "tests/faults/HeadlessHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace zoptra::faults {

void EnsureApplication() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "fault_matrix_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

bool RunUntilJobEnds(const HeadlessHost& host, int guardMs) {
    QElapsedTimer guard;
    guard.start();
    while (host.results.empty() && guard.elapsed() < guardMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !host.results.empty();
}

}  // namespace zoptra::faults

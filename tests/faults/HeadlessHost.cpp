/*
 * Provides the Qt application object and a bounded wait that turns the thread's task loop in 10 ms
 * slices, checking the host's results between them.
 */
#include "tests/faults/HeadlessHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>

#include "engine/TaskLoop.h"

namespace zoptra::faults {

void EnsureApplication() {
    if (QCoreApplication::instance() == nullptr) {
        // QCoreApplication keeps referring to argc and argv, so they must live as long as it does.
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
        ThreadTaskLoop().RunFor(std::chrono::milliseconds(10));
    ThreadTaskLoop().RunFor(std::chrono::milliseconds(0));
    return !host.results.empty();
}

}  // namespace zoptra::faults

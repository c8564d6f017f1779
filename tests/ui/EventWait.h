#pragma once
// Waiting in a test for what another thread posts to the window's thread.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace zoptra::testing {

// Handles the events posted to this thread, sleeping until one comes or `ms` have passed.
// processEvents(flags, ms) returns at once when nothing is pending, so a loop around it that
// waits for a line thread's report spins a core: under AddressSanitizer on two cores, that took
// the CPU from the very threads and tests being waited for.
inline void WaitForEvents(int ms) {
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace zoptra::testing

// The settings-file tests need one QApplication (offscreen) and, where the system allows it, a
// mount namespace of their own, so that they can put a full disk or a read-only folder under
// the window without touching the machine's mounts.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <QApplication>

#include "tests/faults/DiskFaults.h"

int main(int argc, char** argv) {
    // Before any thread exists; fails quietly without the right to mount.
    const bool own = ::unshare(CLONE_NEWNS) == 0 &&
                     ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    zoptra::faults::SetOwnMountNamespace(own);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

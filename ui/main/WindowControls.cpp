/*
 * Keeps the hold of a running job and that of a missing display in separate locks, so the end of a
 * job lifts only its own, then applies any connection change that arrived meanwhile.
 */
#include "ui/main/WindowControls.h"

namespace zoptra {

WindowControls::WindowControls(QWidget* tabs, QWidget* connection, std::vector<QWidget*> buttons,
                               std::function<void(bool)> showClicks)
    : tabs_(tabs),
      connection_(connection),
      buttons_(std::move(buttons)),
      showClicks_(std::move(showClicks)) {}

void WindowControls::SetConnected(bool connected) {
    if (busy_) {
        // The last request wins: false, then true during one job ends as true.
        connectedAfterJob_ = connected;
        return;
    }
    ApplyConnected(connected);
}

void WindowControls::SetBusy(bool busy) {
    busy_ = busy;
    if (busy) {
        // The value stays set after it is applied, so without this the next job's end would apply
        // it again.
        connectedAfterJob_.reset();
        busyLock_.Lock(tabs_);
        busyLock_.Lock(connection_);
        busyLock_.LockControls(buttons_);
        showClicks_(false);
        return;
    }
    busyLock_.Unlock();
    showClicks_(connected_);
    // Comes after the unlock, so the pending state has the last word on the buttons.
    if (connectedAfterJob_) {
        ApplyConnected(*connectedAfterJob_);
    }
}

void WindowControls::ApplyConnected(bool connected) {
    connected_ = connected;
    if (connected) {
        tabsLock_.Unlock();
        connectionLock_.Unlock();
    } else {
        tabsLock_.Lock(tabs_);
        connectionLock_.Lock(connection_);
    }
    showClicks_(connected);
    for (QWidget* button : buttons_) {
        button->setEnabled(connected);
    }
}

}  // namespace zoptra

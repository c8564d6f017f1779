#pragma once
// The one state the window's controls follow: whether the window works with a display
// (`SetConnected`: actBtnEnable / actBtnDisable and the engine's SetWindowEnabled), whether a job
// runs on its line (`SetBusy`, from the line session's busy report) and whether the operator has
// closed it (`SetClosing`). While a job runs every control that starts or changes something is
// held; a change of the connection asked for meanwhile takes effect once the line is idle again.
// Without a display the tabs, the connection group and the button row are held; the connection
// group works again once freed (at start, so that Connect can be used).

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ui/main/ControlLock.h"

namespace zoptra {

class WindowControls {
  public:
    // showClicks tells the picture tab whether its thumbnails take clicks.
    WindowControls(QWidget* tabs, QWidget* connection, std::vector<QWidget*> buttons,
                   std::function<void(bool)> showClicks);

    void SetConnected(bool connected);
    // The connection group works without a display, until the next SetConnected(false).
    void FreeConnection() { connectionLock_.Unlock(); }
    void SetBusy(bool busy);
    void SetClosing() { closing_ = true; }

    bool Busy() const { return busy_; }
    bool Closing() const { return closing_; }

  private:
    void ApplyConnected(bool connected);

    QWidget* tabs_;
    QWidget* connection_;
    std::vector<QWidget*> buttons_;
    std::function<void(bool)> showClicks_;
    ControlLock busyLock_;
    ControlLock tabsLock_;
    ControlLock connectionLock_;
    std::optional<bool> connectedAfterJob_;  // asked for while the line was busy
    bool connected_ = true;                  // as SetConnected last left the controls
    bool busy_ = false;
    bool closing_ = false;
};

}  // namespace zoptra

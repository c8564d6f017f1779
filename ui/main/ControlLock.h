#pragma once
// While a job runs, the window disables only the controls that start or change something, so
// that what it shows keeps its normal colours: the log stays readable and scrollable, the
// thumbnails and labels are not greyed. Disabling a whole tab would grey everything in it.

#include <QPointer>
#include <QWidget>
#include <vector>

namespace zoptra {

// Under root, the controls an operator acts with: buttons, check and radio boxes, lists, spin
// boxes, editable text boxes, colour panels and sliders. Labels, progress bars, read-only text
// boxes and the containers around them are not among them.
std::vector<QWidget*> OperatorControls(QWidget* root);

class ControlLock {
  public:
    // Disables every operator control under root that is enabled on its own account and
    // remembers it. Controls the program has disabled itself are left alone, so that Unlock
    // does not enable them.
    void Lock(QWidget* root);
    // The same for the given controls themselves.
    void LockControls(const std::vector<QWidget*>& controls);

    // Enables again what Lock disabled.
    void Unlock();

  private:
    std::vector<QPointer<QWidget>> locked_;
};

}  // namespace zoptra

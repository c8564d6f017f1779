#include "ui/main/ControlLock.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "ui/main/ColorPanel.h"

namespace zoptra {

namespace {

bool IsReadOnlyText(const QWidget* widget) {
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget)) {
        return edit->isReadOnly();
    }
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) {
        return edit->isReadOnly();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->isReadOnly();
    }
    return false;
}

bool IsOperatorControl(const QWidget* widget) {
    if (IsReadOnlyText(widget)) {
        return false;
    }
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const ColorPanel*>(widget);
}

// A control's own parts (a list's line edit, a text box's scroll bars) go with the control.
void Collect(QWidget* parent, std::vector<QWidget*>& controls) {
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (IsOperatorControl(child)) {
            controls.push_back(child);
        } else if (!IsReadOnlyText(child)) {
            Collect(child, controls);
        }
    }
}

}  // namespace

std::vector<QWidget*> OperatorControls(QWidget* root) {
    std::vector<QWidget*> controls;
    Collect(root, controls);
    return controls;
}

void ControlLock::Lock(QWidget* root) {
    LockControls(OperatorControls(root));
}

void ControlLock::LockControls(const std::vector<QWidget*>& controls) {
    for (QWidget* control : controls) {
        if (!control->testAttribute(Qt::WA_ForceDisabled)) {
            control->setEnabled(false);
            locked_.emplace_back(control);
        }
    }
}

void ControlLock::Unlock() {
    for (const QPointer<QWidget>& control : locked_) {
        if (control) {
            control->setEnabled(true);
        }
    }
    locked_.clear();
}

}  // namespace zoptra

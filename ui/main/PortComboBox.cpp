#include "ui/main/PortComboBox.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

namespace zoptra {

namespace {

// Room beside the text: the list's frame and item margins.
constexpr int kListTextMargin = 24;

}  // namespace

PortComboBox::PortComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip);
}

void PortComboBox::SetPorts(const QStringList& ports) {
    const QString selected = currentText();
    {
        const QSignalBlocker block(this);
        clear();
        addItems(ports);
        const int kept = selected.isEmpty() ? -1 : static_cast<int>(ports.indexOf(selected));
        setCurrentIndex(kept >= 0 ? kept : (ports.isEmpty() ? -1 : 0));
    }
    setToolTip(currentText());
    FitPopupWidth();
}

void PortComboBox::showPopup() {
    emit aboutToShowPopup();
    QComboBox::showPopup();
}

void PortComboBox::FitPopupWidth() {
    const QFontMetrics metrics(view()->font());
    int widest = 0;
    for (int row = 0; row < count(); ++row) {
        widest = std::max(widest, metrics.horizontalAdvance(itemText(row)));
    }
    const int scrollBar = view()->verticalScrollBar()->sizeHint().width();
    view()->setMinimumWidth(std::max(width(), widest + scrollBar + kListTextMargin));
}

}  // namespace zoptra

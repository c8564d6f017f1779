#include "ui/main/PortComboBox.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

namespace zoptra {

namespace {

// Room beside the text: the list's frame and item margins.
constexpr int kListTextMargin = 24;

constexpr int kPathRole = Qt::UserRole;
constexpr int kTipRole = Qt::UserRole + 1;

}  // namespace

PortComboBox::PortComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, &PortComboBox::ShowCurrentTip);
}

void PortComboBox::SetPorts(const std::vector<PortEntry>& ports) {
    const QString selected = CurrentPort();
    {
        const QSignalBlocker block(this);
        clear();
        int kept = -1;
        for (const PortEntry& port : ports) {
            if (!selected.isEmpty() && port.path == selected) {
                kept = count();
            }
            addItem(port.text, port.path);
            setItemData(count() - 1, port.tip, kTipRole);
        }
        setCurrentIndex(kept >= 0 ? kept : (ports.empty() ? -1 : 0));
    }
    ShowCurrentTip();
    FitPopupWidth();
}

QString PortComboBox::CurrentPort() const {
    return currentData(kPathRole).toString();
}

void PortComboBox::showPopup() {
    emit aboutToShowPopup();
    QComboBox::showPopup();
}

void PortComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect textArea =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideMiddle,
                                                  std::max(textArea.width(), 0));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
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

void PortComboBox::ShowCurrentTip() {
    setToolTip(currentData(kTipRole).toString());
}

}  // namespace zoptra

#include "ui/main/RadioGroup.h"

#include <QGridLayout>
#include <QRadioButton>

namespace zoptra {

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    group_.setExclusive(true);
    connect(&group_, &QButtonGroup::idToggled, this,
            [this](int id, bool checked) { OnToggled(id, checked); });
}

void RadioGroup::setColumns(int columns) {
    columns_ = columns < 1 ? 1 : columns;
    Relayout();
}

void RadioGroup::SetItems(const QStringList& items) {
    const QSignalBlocker block(group_);
    for (QRadioButton* button : buttons_) {
        group_.removeButton(button);
        delete button;
    }
    buttons_.clear();
    index_ = -1;
    for (int row = 0; row < items.size(); ++row) {
        auto* button = new QRadioButton(items[row], this);
        group_.addButton(button, row);
        buttons_.push_back(button);
    }
    Relayout();
}

QStringList RadioGroup::Items() const {
    QStringList items;
    for (const QRadioButton* button : buttons_) {
        items << button->text();
    }
    return items;
}

void RadioGroup::SetItemIndex(int row) {
    if (row < 0 || row >= Count()) {
        row = -1;
    }
    if (row == index_) {
        return;
    }
    {
        const QSignalBlocker block(group_);
        if (row < 0) {
            // An exclusive group never lets its last checked button go.
            group_.setExclusive(false);
            buttons_[static_cast<std::size_t>(index_)]->setChecked(false);
            group_.setExclusive(true);
        } else {
            buttons_[static_cast<std::size_t>(row)]->setChecked(true);
        }
    }
    index_ = row;
    emit itemIndexChanged(index_);
}

void RadioGroup::Relayout() {
    auto* grid = static_cast<QGridLayout*>(layout());
    for (int i = 0; i < Count(); ++i) {
        grid->removeWidget(buttons_[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < Count(); ++i) {
        grid->addWidget(buttons_[static_cast<std::size_t>(i)], i / columns_, i % columns_);
    }
}

void RadioGroup::OnToggled(int id, bool checked) {
    if (!checked || id == index_) {
        return;
    }
    index_ = id;
    emit itemIndexChanged(index_);
}

}  // namespace zoptra

#pragma once
// A titled group of radio buttons laid out in columns, whose selection is one row number
// (ItemIndex, -1 for none). Every change of the selection, by the operator or by the program,
// emits itemIndexChanged once.

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>
#include <vector>

class QRadioButton;

namespace zoptra {

class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int columns READ columns WRITE setColumns)

  public:
    explicit RadioGroup(QWidget* parent = nullptr);

    int columns() const { return columns_; }
    void setColumns(int columns);

    // Replaces the items; the selection becomes -1 (without a change signal).
    void SetItems(const QStringList& items);
    QStringList Items() const;
    int Count() const { return static_cast<int>(buttons_.size()); }

    int ItemIndex() const { return index_; }
    // Selects row (or none for -1 / a row out of range).
    void SetItemIndex(int row);

  signals:
    void itemIndexChanged(int row);

  private:
    void Relayout();
    void OnToggled(int id, bool checked);

    QButtonGroup group_;
    std::vector<QRadioButton*> buttons_;
    int columns_ = 1;
    int index_ = -1;
};

}  // namespace zoptra

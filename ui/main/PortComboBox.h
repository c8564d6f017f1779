#pragma once
// The port list cbb_SerialPort. Port paths can be long (a virtual display's link lies in a
// folder of the user's runtime directory), so the open list is as wide as its longest path and
// the box's tool tip carries the whole selected path. The list is read again each time it
// opens (aboutToShowPopup), so a port that appeared after start-up can be chosen.

#include <QComboBox>
#include <QStringList>

namespace zoptra {

class PortComboBox : public QComboBox {
    Q_OBJECT

  public:
    explicit PortComboBox(QWidget* parent = nullptr);

    // Replaces the entries. The selected port stays selected while it is listed (wherever it
    // now is); otherwise the first entry is selected (none when the list is empty).
    void SetPorts(const QStringList& ports);

    void showPopup() override;

  signals:
    void aboutToShowPopup();

  private:
    void FitPopupWidth();
};

}  // namespace zoptra

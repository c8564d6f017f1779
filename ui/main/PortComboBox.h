#pragma once
// The port list cbb_SerialPort. Each entry shows the port's name and what tells it apart
// ("ttyUSB0 — FT232R USB UART (0403:6001)"); the closed box elides the middle of a long entry so
// that its end, which differs between ports, stays visible, and its tool tip carries the whole
// path and identity. The value behind an entry is always the port's path. The open list is as
// wide as its longest entry and is read again each time it opens (aboutToShowPopup), so a port
// that appeared after start-up can be chosen.

#include <QComboBox>
#include <QString>
#include <vector>

namespace zoptra {

struct PortEntry {
    QString path;  // what the port is opened by
    QString text;  // what the list shows
    QString tip;   // the box's tool tip while it is selected
};

class PortComboBox : public QComboBox {
    Q_OBJECT

  public:
    explicit PortComboBox(QWidget* parent = nullptr);

    // Replaces the entries. The selected port stays selected while it is listed (wherever it
    // now is); otherwise the first entry is selected (none when the list is empty).
    void SetPorts(const std::vector<PortEntry>& ports);

    // The selected port's path; empty when none is selected.
    QString CurrentPort() const;

    void showPopup() override;

  signals:
    void aboutToShowPopup();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void FitPopupWidth();
    void ShowCurrentTip();
};

}  // namespace zoptra

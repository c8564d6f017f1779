#pragma once
// A panel that shows one colour. Colours are kept as 0x00BBGGRR (red in the low byte), the form
// of the settings record; a mouse press on the panel emits pressed().

#include <QFrame>
#include <cstdint>

namespace zoptra {

class ColorPanel : public QFrame {
    Q_OBJECT

  public:
    explicit ColorPanel(QWidget* parent = nullptr);

    std::int32_t Colour() const { return colour_; }
    void SetColour(std::int32_t colour);

  signals:
    void pressed();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    std::int32_t colour_ = 0;
};

// 0x00BBGGRR <-> QColor.
QColor ColourToQColor(std::int32_t colour);
std::int32_t QColorToColour(const QColor& color);

}  // namespace zoptra

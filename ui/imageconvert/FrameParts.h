#pragma once
// The two painted parts of the selection frame: the twelve red marks (PaintBox1) and the red
// border drawn with the mask mix (Shape1), which keeps only the red part of what lies beneath.

#include <QWidget>

namespace zoptra {

class SelectMarksBox : public QWidget {
    Q_OBJECT
  public:
    explicit SelectMarksBox(QWidget* parent = nullptr);
    // The marks are drawn at mouse events and vanish when the frame is repainted otherwise.
    void SetMarksVisible(bool visible);
    bool MarksVisible() const { return marksVisible_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool marksVisible_ = false;
};

class MaskShape : public QWidget {
    Q_OBJECT
  public:
    explicit MaskShape(QWidget* parent = nullptr);
    static constexpr int kPenWidth = 3;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zoptra

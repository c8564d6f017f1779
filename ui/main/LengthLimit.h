#pragma once
// Limits typing in a line edit to a number of characters, as a maximum length does, but leaves
// longer texts the program puts into the box whole (they can still be shortened by typing).

#include <QLineEdit>
#include <QValidator>

namespace zoptra {

class LengthLimit : public QValidator {
  public:
    LengthLimit(QLineEdit* edit, int limit)
        : QValidator(edit), limit_(limit), shown_(edit->text().size()) {
        // The box's text while a change is being validated is already the new one; the last
        // text it showed is remembered here.
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { shown_ = text.size(); });
    }

    State validate(QString& input, int& pos) const override {
        (void)pos;
        const bool fits = input.size() <= limit_ || input.size() <= shown_;
        return fits ? Acceptable : Invalid;
    }

  private:
    int limit_;
    qsizetype shown_;
};

}  // namespace zoptra

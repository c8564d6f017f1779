#pragma once
// The program's file dialogs. Every filter of the program is written as the displays' tools
// have always written it: pairs of a description and its patterns, all separated by "|", the
// patterns of one pair by ";" ("All (*.png;*.jpg)|*.png;*.jpg|Bitmaps (*.bmp)|*.bmp"). Qt
// wants one entry per pair, its patterns in parentheses and separated by blanks; this is the
// one place that turns the one into the other. The descriptions are shown in the window's
// language: each filter is marked where it is written, as a whole, with
// QT_TRANSLATE_NOOP("FileDialog", ...), and the dialog takes the descriptions of its translation
// and the patterns of the filter itself, so that no translation can change what is listed.

#include <QFileDialog>
#include <QString>
#include <memory>

class QWidget;

namespace zoptra {

// The Qt form of a filter: "All (*.png *.jpg);;Bitmaps (*.bmp)". The patterns come from the
// pattern half of each pair; a description's own parenthesised list is replaced by them.
QString QtNameFilters(const QString& filter);

// The filter with the descriptions of its translation in the context "FileDialog" (the filter
// itself when it has none or one of another shape); the patterns stay the filter's.
QString TranslatedFilter(const QString& filter);

// A file dialog on folder with the filter translated and converted. A save dialog never asks itself
// before replacing a file: the name it returns may not be the one written (the .ini rule), so the
// caller asks about the file it will write, with ReplaceFileQuestion.
std::unique_ptr<QFileDialog> NewFileDialog(QWidget* parent, const QString& folder,
                                           const QString& filter, QFileDialog::AcceptMode mode);

// The question asked before an existing file is replaced.
QString ReplaceFileQuestion(const QString& fileName);

}  // namespace zoptra

#include "ui/main/FileDialog.h"

#include <QCoreApplication>
#include <QStringList>

namespace zoptra {

namespace {

constexpr QSize kFileDialogSize(780, 500);

// "All (*.png;*.jpg)" → "All": the patterns are shown from the pattern half instead.
QString DescriptionOnly(const QString& description) {
    QString trimmed = description.trimmed();
    const qsizetype open = trimmed.lastIndexOf(QLatin1Char('('));
    if (open > 0 && trimmed.endsWith(QLatin1Char(')'))) {
        return trimmed.left(open).trimmed();
    }
    return trimmed;
}

}  // namespace

QString QtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'))) {
            if (!pattern.trimmed().isEmpty()) {
                patterns.push_back(pattern.trimmed());
            }
        }
        if (patterns.isEmpty()) {
            continue;
        }
        const QString description = DescriptionOnly(parts[i]);
        entries.push_back((description.isEmpty() ? QString() : description + QLatin1Char(' ')) +
                          QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return entries.join(QStringLiteral(";;"));
}

QString TranslatedFilter(const QString& filter) {
    const QByteArray source = filter.toUtf8();
    const QStringList translated =
        QCoreApplication::translate("FileDialog", source.constData()).split(QLatin1Char('|'));
    QStringList parts = filter.split(QLatin1Char('|'));
    if (translated.size() != parts.size()) {
        return filter;
    }
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        parts[i] = translated[i];
    }
    return parts.join(QLatin1Char('|'));
}

std::unique_ptr<QFileDialog> NewFileDialog(QWidget* parent, const QString& folder,
                                           const QString& filter, QFileDialog::AcceptMode mode) {
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), folder,
                                                QtNameFilters(TranslatedFilter(filter)));
    dialog->setAcceptMode(mode);
    // Qt's own size leaves the name, size, type and date columns cut off.
    dialog->resize(dialog->sizeHint().expandedTo(kFileDialogSize));
    if (mode == QFileDialog::AcceptOpen) {
        // The name need not exist: a missing file is reported by the caller.
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::ReadOnly, false);
    } else {
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    return dialog;
}

QString ReplaceFileQuestion(const QString& fileName) {
    return QCoreApplication::translate("FileDialog",
                                       "%1 already exists.\nDo you want to replace it?")
        .arg(fileName);
}

}  // namespace zoptra

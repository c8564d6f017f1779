#include "ui/main/SettingsFileName.h"

#include <QFile>

namespace zoptra {

QString SettingsFileName(const QString& chosen) {
    const qsizetype slash = chosen.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash) {
        return chosen + QStringLiteral(".ini");
    }
    return chosen.left(dot) + QStringLiteral(".ini");
}

std::optional<std::string> ReadSettingsFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Read one byte past the limit, so that a file that grows meanwhile is refused too.
    const QByteArray bytes = file.read(kMaxSettingsFileBytes + 1);
    if (bytes.size() > kMaxSettingsFileBytes) {
        return std::nullopt;
    }
    return bytes.toStdString();
}

}  // namespace zoptra

#include "ui/main/SettingsFileName.h"

namespace zoptra {

QString SettingsFileName(const QString& chosen) {
    const qsizetype slash = chosen.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash) {
        return chosen + QStringLiteral(".ini");
    }
    return chosen.left(dot) + QStringLiteral(".ini");
}

}  // namespace zoptra

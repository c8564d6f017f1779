#include "ui/tabs/CoverageTexts.h"

#include <QCoreApplication>
#include <string>

#include "core/CodePageCoverage.h"

namespace zoptra {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("CoverageTexts", text);
}

}  // namespace

QString CharactersBecomeQuestionMarks(std::size_t count) {
    return count == 1 ? Tr(QT_TRANSLATE_NOOP("CoverageTexts", "1 character becomes ?"))
                      : Tr(QT_TRANSLATE_NOOP("CoverageTexts", "%1 characters become ?"))
                            .arg(static_cast<qulonglong>(count));
}

QString LostCharactersTip(std::size_t count, const std::u16string& lostOnce) {
    return CharactersBecomeQuestionMarks(count) + QStringLiteral(": ") +
           QString::fromStdU16String(CharacterList(lostOnce));
}

QString CodePageRowList(const std::vector<int>& rows) {
    return QString::fromStdU16String(CodePageRowNames(rows));
}

}  // namespace zoptra

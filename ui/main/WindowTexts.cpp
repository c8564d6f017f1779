#include "ui/main/WindowTexts.h"

#include <QCoreApplication>

#include "ui/tabs/CoverageTexts.h"

namespace zoptra {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("WindowTexts", text);
}

// The labels of PortIdentityFields, for lupdate.
[[maybe_unused]] constexpr const char* kFieldLabels[] = {
    QT_TRANSLATE_NOOP("WindowTexts", "driver"),
    QT_TRANSLATE_NOOP("WindowTexts", "vendor id"),
    QT_TRANSLATE_NOOP("WindowTexts", "product id"),
    QT_TRANSLATE_NOOP("WindowTexts", "manufacturer"),
    QT_TRANSLATE_NOOP("WindowTexts", "product"),
    QT_TRANSLATE_NOOP("WindowTexts", "serial number"),
    QT_TRANSLATE_NOOP("WindowTexts", "by-id"),
    QT_TRANSLATE_NOOP("WindowTexts", "model"),
    QT_TRANSLATE_NOOP("WindowTexts", "pty"),
};

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

QString PortEntryLabel(const PortIdentity& port) {
    QString description;
    switch (port.kind) {
        case PortKind::UsbAdapter: {
            // The adapter's own names are not translated.
            const std::string& name = !port.product.empty() ? port.product : port.driver;
            description = (name.empty() ? Tr(QT_TRANSLATE_NOOP("WindowTexts", "USB serial adapter"))
                                        : Utf8(name)) +
                          QStringLiteral(" (%1:%2)").arg(Utf8(port.vendorId), Utf8(port.productId));
            break;
        }
        case PortKind::VirtualDisplay:
            description = Tr(QT_TRANSLATE_NOOP("WindowTexts", "virtual display %1"))
                              .arg(port.model.empty() ? QStringLiteral("?") : Utf8(port.model));
            break;
        case PortKind::BuiltIn:
            description = Tr(QT_TRANSLATE_NOOP("WindowTexts", "built-in serial port"));
            break;
    }
    return Utf8(PortShortName(port)) + QStringLiteral(" \u2014 ") + description;
}

QString PortEntryTip(const PortIdentity& port) {
    QString tip = Utf8(port.path);
    for (const PortIdentityField& field : PortIdentityFields()) {
        const std::string& value = port.*field.member;
        if (field.inDetails && !value.empty()) {
            tip += u'\n' + Tr(field.label) + QStringLiteral(": ") + Utf8(value);
        }
    }
    return tip;
}

QString WelcomeLineLoss(int line, std::size_t count) {
    return (line == 1 ? Tr(QT_TRANSLATE_NOOP("WindowTexts", "Line 1: %1"))
                      : Tr(QT_TRANSLATE_NOOP("WindowTexts", "Line 2: %1")))
        .arg(CharactersBecomeQuestionMarks(count));
}

QString PagesHoldingBothLines(const std::vector<int>& rows) {
    if (rows.empty()) {
        return Tr(QT_TRANSLATE_NOOP("WindowTexts", "No code page of the list holds both lines"));
    }
    return Tr(QT_TRANSLATE_NOOP("WindowTexts", "Both lines fit in: %1")).arg(CodePageRowList(rows));
}

QString StoppingText() {
    return Tr(QT_TRANSLATE_NOOP("WindowTexts", "Stopping ..."));
}

}  // namespace zoptra

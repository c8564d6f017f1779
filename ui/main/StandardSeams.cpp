// The real message box, file and colour dialogs, and the display commands of the window.

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>
#include <memory>

#include "comm/Vfd.h"
#include "protocol/LcdConfig.h"
#include "protocol/LcdDiscovery.h"
#include "protocol/LcdSettings.h"
#include "ui/main/FileDialog.h"
#include "ui/main/MainWindowSeams.h"

namespace zoptra {

namespace {

// The system's fixed-pitch font, unless fontconfig's "monospace" is a font whose characters are
// not all one width (Noto Sans Mono is "dual" spaced): then the first installed font that is.
QFont FixedPitchFont() {
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontInfo(system).fixedPitch()) {
        return system;
    }
    for (const char* family : {"DejaVu Sans Mono", "Liberation Mono", "Noto Mono", "Courier New"}) {
        QFont candidate(QString::fromLatin1(family), system.pointSize());
        candidate.setStyleHint(QFont::TypeWriter);
        if (QFontInfo(candidate).fixedPitch()) {
            return candidate;
        }
    }
    return system;
}

QMessageBox::Icon BoxIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Error:
            return QMessageBox::Critical;
        case MsgIcon::Information:
            break;
    }
    return QMessageBox::Information;
}

// A box as narrow as "Done!" would leave the window manager too little room for the caption
// beside its title bar buttons: the box is made at least as wide as the caption in a large
// bold title font with four button widths beside it.
void KeepCaptionWhole(QMessageBox& box, const QString& caption) {
    QFont title = box.font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.25);
    const int buttons = 4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int width = QFontMetrics(title).horizontalAdvance(caption) + buttons;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid != nullptr) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

MsgAnswer Run(QMessageBox& box) {
    return box.exec() == QMessageBox::Yes             ? MsgAnswer::Yes
           : box.standardButtons() & QMessageBox::Yes ? MsgAnswer::No
                                                      : MsgAnswer::Ok;
}

std::unique_ptr<QMessageBox> NewBox(QWidget* parent, const QString& caption, const QString& text,
                                    MsgIcon icon) {
    const QMessageBox::StandardButtons buttons =
        icon == MsgIcon::Question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    auto box = std::make_unique<QMessageBox>(BoxIcon(icon), caption, text, buttons, parent);
    box->setTextFormat(Qt::PlainText);
    // Yes loses something (the display's settings, its storage or firmware, a file, characters
    // sent as "?"), so a Return pressed without reading answers No.
    if (icon == MsgIcon::Question) {
        box->setDefaultButton(QMessageBox::No);
    }
    KeepCaptionWhole(*box, caption);
    return box;
}

class WidgetMessageBoxes : public MessageBoxes {
  public:
    MsgAnswer Show(QWidget* parent, const QString& caption, const QString& text,
                   MsgIcon icon) override {
        return Run(*NewBox(parent, caption, text, icon));
    }

    void ShowColumns(QWidget* parent, const QString& caption, const QString& text,
                     MsgIcon icon) override {
        // The report's lines end in CR LF; a label shows the CR as a character of its own.
        QString lines = text;
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const std::unique_ptr<QMessageBox> box = NewBox(parent, caption, lines, icon);
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            label->setFont(FixedPitchFont());
            label->setWordWrap(false);
        }
        Run(*box);
    }
};

class WidgetDialogs : public Dialogs {
  public:
    static QString Chosen(QFileDialog& dialog) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return {};
        }
        return dialog.selectedFiles().front();
    }

    QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter) override {
        return Chosen(*NewFileDialog(parent, folder, filter, QFileDialog::AcceptOpen));
    }

    QString SaveFileName(QWidget* parent, const QString& folder, const QString& proposedName,
                         const QString& filter) override {
        const QString start = folder.isEmpty() ? proposedName : folder + "/" + proposedName;
        return Chosen(*NewFileDialog(parent, start, filter, QFileDialog::AcceptSave));
    }

    std::optional<QColor> Colour(QWidget* parent, const QColor& initial) override {
        const QColor chosen = QColorDialog::getColor(initial, parent);
        if (!chosen.isValid()) {
            return std::nullopt;
        }
        return chosen;
    }
};

// The setting commands are the protocol's (ProtocolSettingSender).
class ProtocolWindowCommands final : public WindowCommands, public ProtocolSettingSender {
  public:
    explicit ProtocolWindowCommands(Line& line)
        : ProtocolSettingSender(line), line_(line), connect_(line) {}
    int FindDevice(std::u16string& errText) override { return connect_.FindDevice(errText); }
    std::uint32_t GetFirmwareVersion() override { return connect_.GetFirmwareVersion(); }
    bool ClearDisplay(std::u16string& errText) override { return connect_.ClearDisplay(errText); }
    std::u16string OpenFailureHint() override { return connect_.OpenFailureHint(); }
    void GetConfiguration(std::u16string& errText, std::u16string& json) override {
        LcdGetConfiguration(line_, errText, json);
    }
    bool WaitDevice(std::u16string& errText, bool keepOpen) override {
        return LcdWaitDevice(line_, errText, keepOpen);
    }
    bool FactoryReset(std::u16string& errText) override { return VfdFactoryReset(line_, errText); }
    bool Restart(std::u16string& errText) override { return VfdRestart(line_, errText); }

  private:
    Line& line_;
    LineConnectCommands connect_;
};

}  // namespace

MessageBoxes& StandardMessageBoxes() {
    static WidgetMessageBoxes boxes;
    return boxes;
}

Dialogs& StandardDialogs() {
    static WidgetDialogs dialogs;
    return dialogs;
}

std::unique_ptr<WindowCommands> MakeDisplayWindowCommands(Line& line) {
    return std::make_unique<ProtocolWindowCommands>(line);
}

}  // namespace zoptra

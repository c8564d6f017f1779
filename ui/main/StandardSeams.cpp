// The real message box, file and colour dialogs, and the display commands of the window.

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

#include "comm/Vfd.h"
#include "protocol/LcdConfig.h"
#include "protocol/LcdDiscovery.h"
#include "protocol/LcdSettings.h"
#include "ui/main/FileDialog.h"
#include "ui/main/MainWindowSeams.h"

namespace zoptra {

namespace {

class WidgetMessageBoxes : public MessageBoxes {
  public:
    MsgAnswer Show(QWidget* parent, const QString& caption, const QString& text,
                   MsgIcon icon) override {
        switch (icon) {
            case MsgIcon::Question:
                return QMessageBox::question(parent, caption, text,
                                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                           ? MsgAnswer::Yes
                           : MsgAnswer::No;
            case MsgIcon::Warning:
                QMessageBox::warning(parent, caption, text);
                break;
            case MsgIcon::Error:
                QMessageBox::critical(parent, caption, text);
                break;
            case MsgIcon::Information:
                QMessageBox::information(parent, caption, text);
                break;
        }
        return MsgAnswer::Ok;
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

class ProtocolWindowCommands : public WindowCommands {
  public:
    int FindDevice(std::u16string& errText) override {
        return LineConnectCommands().FindDevice(errText);
    }
    std::uint32_t GetFirmwareVersion() override {
        return LineConnectCommands().GetFirmwareVersion();
    }
    bool ClearDisplay(std::u16string& errText) override {
        return LineConnectCommands().ClearDisplay(errText);
    }
    std::u16string OpenFailureHint() override { return LineConnectCommands().OpenFailureHint(); }
    void GetConfiguration(std::u16string& errText, std::u16string& json) override {
        LcdGetConfiguration(errText, json);
    }
    bool WaitDevice(std::u16string& errText, bool keepOpen) override {
        return LcdWaitDevice(errText, keepOpen);
    }
    bool SetCommandMode(int row, std::u16string& errText) override {
        return LcdSetCommandMode(row, errText);
    }
    bool SetBaudRate(int row, std::u16string& errText) override {
        return LcdSetBaudRate(row, errText);
    }
    bool SetTextColor(int area, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                      std::u16string& errText) override {
        return LcdSetTextColor(static_cast<std::uint8_t>(area), red, green, blue, errText);
    }
    bool SetBackColor(int area, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                      std::u16string& errText) override {
        return LcdSetBackColor(static_cast<std::uint8_t>(area), red, green, blue, errText);
    }
    bool SetTitleMode(std::uint8_t mode, std::u16string& errText) override {
        return LcdSetTitleMode(mode, errText);
    }
    bool SetMainTextLines(std::uint8_t lineMode, std::u16string& errText) override {
        return LcdSetMainTextLines(lineMode, errText);
    }
    bool SetMainText(const std::string& text, std::u16string& errText) override {
        return LcdSetMainText(text, errText);
    }
    bool SetWelcomeLine1(const std::string& text, std::u16string& errText) override {
        return LcdSetWelcomeLine1(text, errText);
    }
    bool SetWelcomeLine2(const std::string& text, std::u16string& errText) override {
        return LcdSetWelcomeLine2(text, errText);
    }
    bool SetWelcomeScroll(std::uint8_t flags, std::u16string& errText) override {
        return LcdSetWelcomeScroll(flags, errText);
    }
    bool SetBrightness(std::uint8_t level, std::u16string& errText) override {
        return VfdSetBrightness(level, errText);
    }
    bool SelectInterChar(std::uint8_t number, std::u16string& errText) override {
        return VfdSelectInterChar(number, 1, errText);
    }
    bool SelectCodePage(std::uint8_t number, std::u16string& errText) override {
        return VfdSelectCodePage(number, 1, errText);
    }
    bool FactoryReset(std::u16string& errText) override { return VfdFactoryReset(errText); }
    bool Restart(std::u16string& errText) override { return VfdRestart(errText); }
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

WindowCommands& DisplayWindowCommands() {
    static ProtocolWindowCommands commands;
    return commands;
}

}  // namespace zoptra

#pragma once
// The seams of the main window: every message box, every file and colour dialog and every
// display command the window sends itself goes through one of these, so that window tests can
// answer and record them. The defaults are the real dialogs and the real display commands.

#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/Line.h"
#include "comm/PortIdentity.h"
#include "engine/EngineHost.h"
#include "engine/SettingSender.h"
#include "protocol/LcdConnect.h"

class QImage;
class QWidget;

namespace zoptra {

struct TDisplayInfo;
class TabCommands;

// The one message box. A question offers Yes and No, No the default; every other box only OK.
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    virtual MsgAnswer Show(QWidget* parent, const QString& caption, const QString& text,
                           MsgIcon icon) = 0;

    // A report whose lines are columns (labels padded with blanks to one width, as the All
    // Download report): shown in a fixed-pitch font, so that the columns line up.
    virtual void ShowColumns(QWidget* parent, const QString& caption, const QString& text,
                             MsgIcon icon) {
        Show(parent, caption, text, icon);
    }
};

// File and colour dialogs. An empty file name or no colour means cancelled. Filters are written
// "Description|patterns|..." (ui/main/FileDialog.h); a save dialog does not ask before
// replacing a file, its caller does.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter) = 0;
    virtual QString SaveFileName(QWidget* parent, const QString& folder,
                                 const QString& proposedName, const QString& filter) = 0;
    virtual std::optional<QColor> Colour(QWidget* parent, const QColor& initial) = 0;
};

// The display commands of the window's own handlers, named after the operations they stand
// for. Each opens the port at its line's port and speed and closes it again. The exchanges
// of Connect come from ConnectCommands (protocol/LcdConnect.h), the setting commands from
// SettingSender (engine/SettingSender.h), through which the "Setting" buttons send.
class WindowCommands : public ConnectCommands, public virtual SettingSender {
  public:
    virtual void GetConfiguration(std::u16string& errText, std::u16string& json) = 0;
    virtual bool WaitDevice(std::u16string& errText, bool keepOpen) = 0;

    // Direct commands (their own handle).
    virtual bool FactoryReset(std::u16string& errText) = 0;
    virtual bool Restart(std::u16string& errText) = 0;
};

// The real dialogs, and the real commands on a line (the window's, used on its line thread).
MessageBoxes& StandardMessageBoxes();
Dialogs& StandardDialogs();
std::unique_ptr<WindowCommands> MakeDisplayWindowCommands(Line& line);

// What a window is built with. Null members take the defaults above; languageId defaults to
// SystemLanguageId(), portList to ListSerialPorts, info to a record of the window's own,
// imageConvert to the image conversion dialog (true with the picture in the bitmap when one was
// confirmed).
struct MainWindowSeams {
    MessageBoxes* messages = nullptr;
    Dialogs* dialogs = nullptr;
    WindowCommands* commands = nullptr;
    TabCommands* tabCommands = nullptr;
    std::function<std::uint16_t()> languageId;
    std::function<bool(std::vector<PortIdentity>&, std::u16string&)> portList;
    TDisplayInfo* info = nullptr;
    std::function<bool(int pictureNo, QImage& bitmap)> imageConvert;
    // The program's own folder (the settings dialogs' first choice when it can be written);
    // defaults to the folder of the running program.
    std::function<QString()> programFolder;
    // The preferences (the settings dialogs' last folder); empty: the user's preferences file.
    QString preferencesFile;
};

}  // namespace zoptra

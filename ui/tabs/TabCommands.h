#pragma once
// The display commands the three tabs send. MakeProtocolCommands(line) sends them through the
// direct commands and the display protocol on the line, at its port and speed; window tests put a
// recorder in its place.

#include <memory>
#include <optional>
#include <string>

#include <QString>

#include "comm/Line.h"

namespace zoptra {

struct CommandResult {
    bool ok = false;
    QString errText;  // "OK" on success, the command's own text otherwise
};

class TabCommands {
  public:
    virtual ~TabCommands() = default;

    // Picture tab (each opens the display port if needed and closes it after).
    virtual CommandResult ShowPicture(int pictureNo) = 0;
    virtual CommandResult SetPlaySelection(int mask) = 0;
    virtual CommandResult SetStandbySeconds(int seconds) = 0;
    virtual CommandResult SetIntervalSeconds(int seconds) = 0;

    // Display test tab: direct commands (own handle, opened and closed around each).
    virtual CommandResult SendText(const std::string& bytes) = 0;
    virtual CommandResult SendTextAt(int row, int column, const std::string& bytes) = 0;
    virtual CommandResult ClearDisplay() = 0;
    virtual CommandResult SendRaw(const std::string& bytes) = 0;

    // QR codes drawn by the display.
    virtual CommandResult ShowQrCode(int alignment, const std::string& text) = 0;
    virtual CommandResult ShowQrCodeAt(int alignment, int pictureNo, const std::string& text) = 0;

    // The QR picture flow of a display that draws no QR codes (LcdShowQrPicture), its pauses
    // included: the result code, or nothing when the port could not be opened.
    virtual std::optional<int> ShowQrPictureFlow(const QString& fileName, int alignment) = 0;

    // Service tab.
    virtual CommandResult FormatStorage() = 0;
};

// The commands as sent to the display on line (which outlives them).
std::unique_ptr<TabCommands> MakeProtocolCommands(Line& line);

}  // namespace zoptra

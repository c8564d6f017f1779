#pragma once
// Connect: the display is looked for at each speed of the baud list in turn, then the screen is
// cleared and, for the models that store files by name, the firmware version is read. The
// window's Connect button and zoptra-cli both go through here.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/Line.h"

namespace zoptra {

// The firmware version the tool brings; a display below it is asked to update.
inline constexpr int kLatestFirmwareVersion = 14;

inline constexpr std::u16string_view kFirmwareOutdatedText =
    u"The current firmware version is lower than the latest version.\n\n"
    u"Please update the firmware version.";

// The exchanges of Connect. Each opens the port at the line's port and speed and closes it.
class ConnectCommands {
  public:
    virtual ~ConnectCommands() = default;
    virtual int FindDevice(std::u16string& errText) = 0;     // model row or -1
    virtual std::uint32_t GetFirmwareVersion() = 0;          // 0 when no answer
    virtual bool ClearDisplay(std::u16string& errText) = 0;  // form feed
    // Advice about the last failed open of FindDevice (the dialout group after permission
    // denied ...); empty when it opened or there is nothing to add.
    virtual std::u16string OpenFailureHint() { return {}; }
};

// The exchanges on a line: LcdFindDevice, LcdGetFirmwareVersion, VfdClearDisplay.
class LineConnectCommands : public ConnectCommands {
  public:
    explicit LineConnectCommands(Line& line) : line_(line) {}
    int FindDevice(std::u16string& errText) override;
    std::uint32_t GetFirmwareVersion() override;
    bool ClearDisplay(std::u16string& errText) override;
    std::u16string OpenFailureHint() override;

  private:
    Line& line_;
};

// The speeds of the baud list (PortBaudRates), in its order.
std::vector<std::int32_t> ConnectSpeeds();

// The same speeds with the one at which a display last answered on port first (when it is one
// of them), the others in the list's order. What a sweep finds never depends on it.
std::vector<std::int32_t> ConnectSpeedsFor(const std::u16string& port);

// Keeps baud as the speed to try first on port next time (comm/SpeedMemory.h).
void RememberConnectSpeed(const std::u16string& port, std::int32_t baud);

struct SweepResult {
    int model = -1;          // the model row, -1 when no speed answered
    std::int32_t baud = 0;   // the speed it answered at
    std::u16string errText;  // the last failure's text
    std::u16string hint;     // OpenFailureHint after that failure
    bool Found() const { return model >= 0; }
};

// Sets settings.baudRate (the line's that commands talks on) to each speed in turn and asks for
// the model; after each speed that gives no known model the sweep pauses 100 ms.
// beforeTry(index) runs before each speed is tried. The speed is left at the one that answered
// (or the last one tried).
SweepResult LcdSweepSpeeds(LineSettings& settings, const std::vector<std::int32_t>& speeds,
                           ConnectCommands& commands,
                           const std::function<void(std::size_t index)>& beforeTry = {});

// "Connected to <model>!" for a model row; empty for any other number.
std::u16string ConnectedText(int model);

// What Connect does once the model is known: clears the screen (LcdConnectClear), runs
// afterClear, then reads the firmware version of a model that stores files by name
// (ConnectReadsFirmwareVersion; nullopt for the others). The window runs the two halves as two
// jobs, its box between them.
void LcdConnectClear(ConnectCommands& commands);
bool ConnectReadsFirmwareVersion(int model);
std::optional<std::uint32_t> LcdConnectFollowUp(int model, ConnectCommands& commands,
                                                const std::function<void()>& afterClear = {});

constexpr bool FirmwareIsOutdated(std::uint32_t version) {
    return version < static_cast<std::uint32_t>(kLatestFirmwareVersion);
}

}  // namespace zoptra

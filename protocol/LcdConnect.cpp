/*
 * Searches for a display speed by speed and carries out the steps that follow a find. The sweep
 * and the follow-up work through ConnectCommands, which LineConnectCommands maps to exchanges on
 * one Line. The link between sweep and exchange is settings.baudRate, written before each
 * FindDevice. The sweep does not remember the speed it finds: that takes a call to
 * RememberConnectSpeed, whose value ConnectSpeedsFor later puts first.
 */
#include "protocol/LcdConnect.h"

#include <algorithm>
#include <chrono>

#include "comm/Comm.h"
#include "comm/SpeedMemory.h"
#include "comm/Vfd.h"
#include "core/Catalogues.h"
#include "core/Clock.h"
#include "core/Utf.h"
#include "protocol/DisplayModels.h"
#include "protocol/LcdDiscovery.h"
#include "protocol/LcdPort.h"

namespace zoptra {
namespace {

constexpr auto kPauseBetweenSpeeds = std::chrono::milliseconds(100);
constexpr std::uint8_t kClearFormFeed = 0;

}  // namespace

int LineConnectCommands::FindDevice(std::u16string& errText) {
    return LcdFindDevice(line_, errText);
}

std::uint32_t LineConnectCommands::GetFirmwareVersion() {
    return LcdGetFirmwareVersion(line_);
}

bool LineConnectCommands::ClearDisplay(std::u16string& errText) {
    return VfdClearDisplay(line_, kClearFormFeed, errText);
}

std::u16string LineConnectCommands::OpenFailureHint() {
    return CommOpenFailureHint(line_.settings.language, line_.lastOpenFailure,
                               Utf16ToUtf8(line_.settings.port));
}

std::vector<std::int32_t> ConnectSpeeds() {
    std::vector<std::int32_t> speeds;
    speeds.reserve(PortBaudRates.size());
    for (const TBaudRates& rate : PortBaudRates) {
        // Each name in the list must start with a decimal number that fits an int, since std::stoi
        // throws otherwise.
        speeds.push_back(std::stoi(std::string(rate.BaudRateName)));
    }
    return speeds;
}

std::vector<std::int32_t> ConnectSpeedsFor(const std::u16string& port) {
    std::vector<std::int32_t> speeds = ConnectSpeeds();
    const std::optional<std::int32_t> remembered = RememberedSpeed(Utf16ToUtf8(port));
    // No remembered speed and one missing from the list both end up as end(), which leaves the
    // order alone.
    const auto it =
        remembered ? std::find(speeds.begin(), speeds.end(), *remembered) : speeds.end();
    if (it != speeds.end()) {
        // Moves one entry to the front and shifts those before it by one: 9600, 19200, 38400 with
        // 38400 remembered becomes 38400, 9600, 19200.
        std::rotate(speeds.begin(), it, it + 1);
    }
    return speeds;
}

void RememberConnectSpeed(const std::u16string& port, std::int32_t baud) {
    RememberSpeed(Utf16ToUtf8(port), baud);
}

SweepResult LcdSweepSpeeds(LineSettings& settings, const std::vector<std::int32_t>& speeds,
                           ConnectCommands& commands,
                           const std::function<void(std::size_t index)>& beforeTry) {
    SweepResult result;
    for (std::size_t index = 0; index < speeds.size(); ++index) {
        if (beforeTry) {
            beforeTry(index);
        }
        settings.baudRate = speeds[index];
        const int model = commands.FindDevice(result.errText);
        // The upper bound matters as much as -1, because the row later indexes DisplayModels.
        if (model >= 0 && model < kDisplayModelCount) {
            result.model = model;
            result.baud = speeds[index];
            return result;
        }
        SleepFor(kPauseBetweenSpeeds);
    }
    // Asked once, after the last speed, so the advice concerns that last try; a successful sweep
    // leaves hint empty.
    result.hint = commands.OpenFailureHint();
    return result;
}

std::u16string ConnectedText(int model) {
    if (model < 0 || model >= kDisplayModelCount) {
        return {};
    }
    const std::string_view name = DisplayModels[static_cast<std::size_t>(model)];
    // The model names are plain ASCII, so widening them char by char gives correct UTF-16.
    return u"Connected to " + std::u16string(name.begin(), name.end()) + u"!";
}

void LcdConnectClear(ConnectCommands& commands) {
    // A failed clear is dropped on purpose here: the model is already known and the follow-up goes
    // on.
    std::u16string ignored;
    (void)commands.ClearDisplay(ignored);
}

bool ConnectReadsFirmwareVersion(int model) {
    return ModelStoresFilesByName(model);
}

std::optional<std::uint32_t> LcdConnectFollowUp(int model, ConnectCommands& commands,
                                                const std::function<void()>& afterClear) {
    LcdConnectClear(commands);
    if (afterClear) {
        afterClear();
    }
    if (!ConnectReadsFirmwareVersion(model)) {
        return std::nullopt;
    }
    // 0 means the display was asked and gave no version, unlike nullopt above, where it was not
    // asked.
    return commands.GetFirmwareVersion();
}

}  // namespace zoptra

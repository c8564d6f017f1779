// The port and the display on it. Without -b the speeds of the baud list are tried in order,
// the one that answered last time on this port first (as the window's Connect button does);
// with -b only that speed.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/CliSession.h"
#include "comm/Comm.h"
#include "comm/PortList.h"
#include "comm/PortPaths.h"
#include "core/Log.h"
#include "core/Utf.h"
#include "protocol/LcdConnect.h"
#include "protocol/LcdDiscovery.h"

namespace zoptra::cli {

std::vector<std::int32_t> SpeedsToTry(const GlobalOptions& global, const std::u16string& port) {
    if (global.baud) {
        return {*global.baud};
    }
    return ConnectSpeedsFor(port);
}

namespace {

// A bare name is a device under /dev (ttyUSB0). When there is none of that name but a file of it
// here, that file is what the operator meant: it is told for what it is, not taken for an
// unplugged adapter.
std::optional<std::string> FileHereThatIsNoPort(const std::string& name) {
    std::error_code ec;
    const std::string device = DevicePathOf(name);
    if (device == name || std::filesystem::exists(device, ec)) {
        return std::nullopt;
    }
    const auto status = std::filesystem::status(name, ec);
    if (ec || !std::filesystem::exists(status) || std::filesystem::is_character_file(status)) {
        return std::nullopt;
    }
    return name +
           ": not a serial port (a file of this folder; a port is a device such as "
           "/dev/ttyUSB0)";
}

// The line's commands, noting the speed at which a display answered with a name outside the
// family.
class NotingCommands final : public ConnectCommands {
  public:
    NotingCommands(ConnectCommands& line, const LineSettings& settings)
        : line_(line), settings_(settings) {}
    // The verbose log tells each try, with its time, so that a display that answered late can
    // be told from an answer the tool missed (the virtual display's --trace has the same clock).
    int FindDevice(std::u16string& errText) override {
        const std::u16string at =
            u"identify at " + Utf8ToUtf16(std::to_string(settings_.baudRate)) + u" baud";
        AddLog(at);
        const int model = line_.FindDevice(errText);
        if (model < 0) {
            AddLog(at + u": " + errText);
        }
        if (model < 0 && errText == kUnknownModelText) {
            unknownAt = settings_.baudRate;
        }
        return model;
    }
    std::uint32_t GetFirmwareVersion() override { return line_.GetFirmwareVersion(); }
    bool ClearDisplay(std::u16string& errText) override { return line_.ClearDisplay(errText); }
    std::u16string OpenFailureHint() override { return line_.OpenFailureHint(); }

    std::int32_t unknownAt = 0;

  private:
    ConnectCommands& line_;
    const LineSettings& settings_;  // the speed being tried
};

}  // namespace

SweepResult SweepForDisplay(Line& link, const std::vector<std::int32_t>& speeds) {
    LineConnectCommands onLine(link);
    NotingCommands commands(onLine, link.settings);
    SweepResult found = LcdSweepSpeeds(link.settings, speeds, commands);
    if (!found.Found() && commands.unknownAt != 0) {
        found.errText = std::u16string(kUnknownModelText) + u" (a display answered at " +
                        Utf8ToUtf16(std::to_string(commands.unknownAt)) + u" baud)";
        found.hint.clear();
    }
    return found;
}

int ChoosePort(Session& s) {
    if (!s.line.global.port.empty()) {
        if (const auto problem = FileHereThatIsNoPort(s.line.global.port)) {
            return s.Fail(kExitNoDisplay, *problem);
        }
        s.port = Utf8ToUtf16(s.line.global.port);
        return kExitDone;
    }
    std::vector<std::u16string> ports;
    std::u16string errText;
    if (!GetSerialPortList(ports, errText)) {
        return s.Fail(kExitNoDisplay, errText);
    }
    if (ports.empty()) {
        return s.Fail(kExitNoDisplay, "no serial port found; attach a display or name one with -p");
    }
    if (ports.size() > 1) {
        std::u16string list;
        for (const std::u16string& port : ports) {
            list += u" " + port;
        }
        return s.Fail(kExitUsage, u"several ports, choose one with -p:" + list);
    }
    s.port = ports.front();
    return kExitDone;
}

int FindDisplay(Session& s, bool (*otherwise)(Session&)) {
    s.link.settings.port = s.port;
    const SweepResult found = SweepForDisplay(s.link, SpeedsToTry(s.line.global, s.port));
    if (found.Found()) {
        s.baud = found.baud;
        s.model = found.model;
        RememberConnectSpeed(s.port, found.baud);
        return kExitDone;
    }
    if (otherwise != nullptr && otherwise(s)) {
        return kExitDone;
    }
    return NoDisplayFound(s, found);
}

int NoDisplayFound(Session& s, const SweepResult& found) {
    const std::u16string& errText = found.errText;
    const std::size_t first = errText.find_first_not_of(u' ');
    std::u16string text = first == std::u16string::npos ? errText : errText.substr(first);
    if (!found.hint.empty()) {
        text += u" " + found.hint;
    }
    return s.Fail(kExitNoDisplay, s.port + u": " + text);
}

// With -b a command that needs no model sends at once; the port is opened and closed first so
// that a missing or busy port is told apart from a display that failed the command.
int CheckPortUsable(Session& s) {
    s.link.settings.port = s.port;
    s.link.settings.baudRate = *s.line.global.baud;
    s.baud = s.link.settings.baudRate;
    CommHandle handle = nullptr;
    const std::uint8_t code = CommOpen(handle, s.port, s.link.settings.baudRate);
    if (code != kCommOpened) {
        std::u16string text = CommErrorText(s.link.settings.language, code);
        const std::u16string hint = CommOpenFailureHint(s.link.settings.language,
                                                        CommLastOpenFailure(), Utf16ToUtf8(s.port));
        if (!hint.empty()) {
            text += u" " + hint;
        }
        return s.Fail(kExitNoDisplay, s.port + u": " + text);
    }
    CommCloseHandle(handle);
    return kExitDone;
}

}  // namespace zoptra::cli

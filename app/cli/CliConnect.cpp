// The port and the display on it. Without -b the speeds of the window's baud list are tried in
// order, as its Connect button does; with -b only that speed.

#include <chrono>
#include <vector>

#include "app/cli/CliSession.h"
#include "comm/Comm.h"
#include "comm/Connection.h"
#include "comm/PortList.h"
#include "core/Catalogues.h"
#include "core/Clock.h"
#include "core/Utf.h"
#include "protocol/DisplayModels.h"
#include "protocol/LcdDiscovery.h"

namespace zoptra::cli {

namespace {

constexpr auto kPauseBetweenSpeeds = std::chrono::milliseconds(100);

std::vector<int> SpeedsToTry(const GlobalOptions& global) {
    if (global.baud) {
        return {*global.baud};
    }
    std::vector<int> speeds;
    for (const TBaudRates& rate : PortBaudRates) {
        speeds.push_back(std::stoi(std::string(rate.BaudRateName)));
    }
    return speeds;
}

}  // namespace

int ChoosePort(Session& s) {
    if (!s.line.global.port.empty()) {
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

int FindDisplay(Session& s) {
    CommPortName = s.port;
    std::u16string errText;
    for (const int speed : SpeedsToTry(s.line.global)) {
        CommBaudRate = speed;
        const int model = LcdFindDevice(errText);
        if (model >= 0 && model < kDisplayModelCount) {
            s.baud = speed;
            s.model = model;
            return kExitDone;
        }
        ActiveClock().SleepFor(kPauseBetweenSpeeds);
    }
    const std::size_t first = errText.find_first_not_of(u' ');
    return s.Fail(
        kExitNoDisplay,
        s.port + u": " + (first == std::u16string::npos ? errText : errText.substr(first)));
}

// With -b a command that needs no model sends at once; the port is opened and closed first so
// that a missing or busy port is told apart from a display that failed the command.
int CheckPortUsable(Session& s) {
    CommPortName = s.port;
    CommBaudRate = *s.line.global.baud;
    s.baud = CommBaudRate;
    CommHandle handle = nullptr;
    const std::uint8_t code = CommOpen(handle, s.port, CommBaudRate);
    if (code != kCommOpened) {
        std::u16string text = CommErrorText(SysLangID, code);
        const std::u16string hint = CommOpenFailureHint(SysLangID, CommLastOpenFailure());
        if (!hint.empty()) {
            text += u" " + hint;
        }
        return s.Fail(kExitNoDisplay, s.port + u": " + text);
    }
    CommCloseHandle(handle);
    return kExitDone;
}

}  // namespace zoptra::cli

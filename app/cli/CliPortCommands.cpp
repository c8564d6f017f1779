// The commands about ports themselves: "ports" lists them with what is known of each, "doctor"
// explains for each (or the one given with -p) what stands between the user and a display.

#include <optional>
#include <string>
#include <vector>

#include "app/cli/CliDoctor.h"
#include "app/cli/CliSession.h"
#include "comm/LatencyTimer.h"
#include "comm/PortIdentity.h"
#include "comm/PortList.h"
#include "core/Utf.h"
#include "protocol/DisplayModels.h"
#include "protocol/LcdConnect.h"
#include "protocol/LcdPort.h"

namespace zoptra::cli {

namespace {

std::string OrDash(const std::string& text) {
    return text.empty() ? "-" : text;
}

std::string VendorProduct(const PortIdentity& port) {
    return port.vendorId.empty() ? std::string() : port.vendorId + ":" + port.productId;
}

nlohmann::ordered_json IdentityJson(const PortIdentity& port) {
    nlohmann::ordered_json object = {{"path", port.path},
                                     {"kind", PortKindName(port.kind)},
                                     {"description", PortDescription(port)}};
    for (const PortIdentityField& field : PortIdentityFields()) {
        const std::string& value = port.*field.member;
        if (!value.empty()) {
            object[field.jsonName] = value;
        }
    }
    return object;
}

std::string SpeedList(const std::vector<std::int32_t>& speeds) {
    std::string list;
    for (const std::int32_t speed : speeds) {
        list += (list.empty() ? "" : ", ") + std::to_string(speed);
    }
    return list;
}

// The ports doctor looks at: the one given, else every port listed.
bool PortsToExamine(Session& s, std::vector<PortIdentity>& ports) {
    if (!s.line.global.port.empty()) {
        ports = {IdentifyPort(s.line.global.port)};
        return true;
    }
    std::u16string errText;
    if (!ListSerialPorts(ports, errText)) {
        s.Fail(kExitNoDisplay, errText);
        return false;
    }
    return true;
}

// Each fact about one port as a line and a JSON member; true when a display answered.
class PortExamination {
  public:
    PortExamination(Session& s, const PortIdentity& port) : s_(s), port_(port) {}

    bool Run() {
        json_ = IdentityJson(port_);
        Say(port_.path + " \u2014 " + PortDescription(port_));
        for (const std::string& detail : PortIdentityDetails(port_)) {
            Say("  " + detail);
        }
        if (!ExamineDevice(s_, port_, json_)) {
            return false;
        }
        Latency();
        return Display();
    }

    nlohmann::ordered_json Json() const { return json_; }

  private:
    void Say(const std::string& line) { s_.reporter.Line(line); }

    void Latency() {
        const std::optional<LatencyTimer> timer = PortLatencyTimer(port_.path);
        if (!timer) {
            return;
        }
        json_["latency_timer_ms"] = timer->milliseconds;
        json_["latency_timer_writable"] = timer->writable;
        std::string line = "  latency timer: " + std::to_string(timer->milliseconds) +
                           " ms; block transfers reach about " +
                           ShareText(BlockTransferShare(timer->milliseconds)) +
                           " of the line rate (" + ShareText(BlockTransferShare(1)) + " at 1 ms)";
        line += timer->writable ? "; transfers set it to 1 ms while they run"
                                : "; this user may not change it: " + LatencyTimerAdvice();
        Say(line);
    }

    bool Display() {
        s_.link.settings.port = Utf8ToUtf16(port_.path);
        const std::vector<std::int32_t> speeds = SpeedsToTry(s_.line.global, s_.link.settings.port);
        const SweepResult found = SweepForDisplay(s_.link, speeds);
        if (!found.Found()) {
            std::string why = Utf16ToUtf8(found.errText);
            why.erase(0, why.find_first_not_of(' '));
            if (!found.hint.empty()) {
                why += " " + Utf16ToUtf8(found.hint);
            }
            json_["display"] = nullptr;
            json_["display_error"] = why;
            Say("  display: none answered at " + SpeedList(speeds) + " (" + why + ")");
            return false;
        }
        RememberConnectSpeed(s_.link.settings.port, found.baud);
        const std::string model(DisplayModels[static_cast<std::size_t>(found.model)]);
        nlohmann::ordered_json display = {{"model", model}, {"baud", found.baud}};
        std::string line = "  display: " + model + " at " + std::to_string(found.baud) + " baud";
        if (ModelStoresFilesByName(found.model)) {
            const std::uint32_t version = LineConnectCommands(s_.link).GetFirmwareVersion();
            display["firmware"] = version;
            line += ", firmware V" + std::to_string(version);
        }
        json_["display"] = display;
        Say(line);
        return true;
    }

    Session& s_;
    const PortIdentity& port_;
    nlohmann::ordered_json json_;
};

}  // namespace

int RunPorts(Session& s) {
    std::vector<PortIdentity> ports;
    std::u16string errText;
    if (!ListSerialPorts(ports, errText)) {
        return s.Fail(kExitNoDisplay, errText);
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const PortIdentity& port : ports) {
        // The path first, so that `cut -f1` gives the paths alone.
        const std::string extra = !port.byIdLink.empty() ? port.byIdLink : port.terminal;
        s.reporter.Line(port.path + "\t" + PortKindName(port.kind) + "\t" + PortDescription(port) +
                        "\t" + OrDash(port.driver) + "\t" + OrDash(VendorProduct(port)) + "\t" +
                        OrDash(port.manufacturer) + "\t" + OrDash(port.serial) + "\t" +
                        OrDash(extra));
        list.push_back(IdentityJson(port));
    }
    s.result["ports"] = list;
    return kExitDone;
}

int RunDoctor(Session& s) {
    std::vector<PortIdentity> ports;
    if (!PortsToExamine(s, ports)) {
        return kExitNoDisplay;
    }
    if (ports.empty()) {
        s.reporter.Line("no serial port found: is the adapter plugged in?");
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    bool answered = false;
    for (const PortIdentity& port : ports) {
        if (s.Signalled() != 0) {
            break;  // no further port is tried; the run says it was interrupted
        }
        PortExamination examination(s, port);
        answered = examination.Run() || answered;
        list.push_back(examination.Json());
    }
    s.result["ports"] = list;
    if (!answered) {
        return s.Fail(kExitNoDisplay, "no display answered");
    }
    return kExitDone;
}

}  // namespace zoptra::cli

/*
 * Examines a port's device through its access rights, the processes that hold it and ModemManager,
 * and gives each finding twice: as a line for the reader and as a member of the caller's JSON.
 * ExamineDevice builds a DeviceExamination for a single Run. The device is looked at first, and a
 * missing one ends the run before the other two steps. The object keeps only references, so
 * session, port and JSON must outlive it.
 */
#include <string>

#include "app/cli/CliDoctor.h"
#include "comm/LatencyTimer.h"
#include "comm/PortDiagnosis.h"

namespace zoptra::cli {
namespace {

class DeviceExamination {
  public:
    DeviceExamination(Session& s, const PortIdentity& port, nlohmann::ordered_json& json)
        : s_(s), port_(port), json_(json) {}

    bool Run() {
        if (!Device())
            return false;
        Holders();
        ModemManager();
        return true;
    }

  private:
    void Say(const std::string& line) { s_.reporter.Line(line); }

    bool Device() {
        const PortAccess access = ExaminePortAccess(port_.path);
        json_["exists"] = access.exists;
        if (!access.exists) {
            Say("  device: missing (was the adapter unplugged?)");
            return false;
        }
        json_["owner"] = access.owner;
        json_["group"] = access.group;
        json_["mode"] = access.modeText;
        json_["can_open"] = access.canOpen;
        Say("  device: owner " + access.owner + ", group " + access.group + ", mode " +
            access.modeText);
        const std::string fix = PortAccessFix(access);
        if (access.canOpen) {
            Say("  access: " + access.userName + " may open it");
        } else {
            // A refused access does not end the examination: Device still returns true, and the
            // holders and ModemManager are told as well. The fix is added to the line and the JSON
            // only when there is one.
            Say("  access: " + access.userName + " may not open it" +
                (fix.empty() ? std::string() : ": " + fix));
            if (!fix.empty()) {
                json_["fix"] = fix;
            }
        }
        return true;
    }

    void Holders() {
        const PortHolders found = FindPortHolders(port_.path);
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        std::string text;
        for (const PortHolder& holder : found.holders) {
            if (holder.pid == port_.displayPid) {
                continue;  // a virtual display keeps its own pty open
            }
            list.push_back({{"pid", holder.pid}, {"command", holder.command}});
            text += (text.empty() ? "" : ", ") + std::string("PID ") + std::to_string(holder.pid) +
                    " (" + holder.command + ")";
        }
        // Set even when the list is empty, so a reader of the JSON finds an empty array and not a
        // missing member.
        json_["held_by"] = list;
        // Qualifies the line below: with processes unseen, "no other process" covers only those
        // this user could look at. The JSON does not carry this remark.
        const std::string unseen =
            found.someUnseen ? " (processes of other users are seen by root only)" : "";
        Say("  held by: " + (text.empty() ? std::string("no other process") : text) + unseen);
    }

    void ModemManager() {
        const ModemManagerState mm = ModemManagerFor(port_.path);
        json_["modem_manager"] = {{"running", mm.running}, {"ignores_port", mm.ignoresDevice}};
        if (!mm.running) {
            Say("  ModemManager: not running");
        } else if (mm.ignoresDevice) {
            Say("  ModemManager: running, keeps away from this port (ID_MM_DEVICE_IGNORE)");
        } else {
            Say("  ModemManager: running and may probe this port; a udev rule with "
                "ENV{ID_MM_DEVICE_IGNORE}=\"1\" keeps it away");
        }
    }

    Session& s_;
    const PortIdentity& port_;
    nlohmann::ordered_json& json_;
};

}  // namespace

bool ExamineDevice(Session& s, const PortIdentity& port, nlohmann::ordered_json& json) {
    return DeviceExamination(s, port, json).Run();
}

std::string LatencyTimerAdvice() {
    return "install the udev rule " + std::string(kLatencyRuleName);
}

}  // namespace zoptra::cli

// doctor on Windows: no owner, group or mode stands between a user and a COM port, and no
// ModemManager probes it; what can stand in the way is another program that holds the port
// (CreateFileW answers ERROR_ACCESS_DENIED) or a port that is not there. The port is opened
// once, as a job would open it, and closed at once.
#include <windows.h>

#include <string>

#include "app/cli/CliDoctor.h"
#include "comm/Comm.h"
#include "comm/PortName.h"
#include "comm/PortOpener.h"
#include "core/SystemError.h"
#include "core/Utf.h"

namespace zoptra::cli {
namespace {

constexpr std::int32_t kProbeBaud = 9600;

std::string ErrorName(int error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
            return "ERROR_ACCESS_DENIED";
        case ERROR_SHARING_VIOLATION:
            return "ERROR_SHARING_VIOLATION";
        case ERROR_FILE_NOT_FOUND:
            return "ERROR_FILE_NOT_FOUND";
        default:
            return "error " + std::to_string(error);
    }
}

}  // namespace

bool ExamineDevice(Session& s, const PortIdentity& port, nlohmann::ordered_json& json) {
    std::string path;
    PortOpenFailure failure = OpenablePortPath(Utf8ToUtf16(port.path), path);
    int error = 0;
    if (failure == PortOpenFailure::None) {
        const PortOpenOutcome opened = ActivePortOpener()(path, kProbeBaud);
        failure = opened.failure;
        error = opened.systemError;
    }
    json["exists"] = failure != PortOpenFailure::NotFound;
    json["can_open"] = failure == PortOpenFailure::None;
    const std::string hint = Utf16ToUtf8(CommOpenFailureHint(kLangEnglishUs, failure, port.path));
    if (failure == PortOpenFailure::NotFound) {
        s.reporter.Line("  device: missing: " + hint);
        return false;
    }
    if (failure == PortOpenFailure::None) {
        s.reporter.Line("  access: this user may open it and no other program holds it");
        return true;
    }
    std::string why = error != 0 ? " (" + ErrorName(error) + ": " +
                                       WindowsErrorText(static_cast<unsigned long>(error)) + ")"
                                 : std::string();
    if (failure == PortOpenFailure::Busy)
        json["held_by_another_program"] = true;
    if (!hint.empty())
        json["fix"] = hint;
    s.reporter.Line("  access: the port does not open" + why + (hint.empty() ? "" : ": " + hint));
    return true;
}

std::string LatencyTimerAdvice() {
    return "set it in the Device Manager: the port's Properties, Port Settings, Advanced "
           "(administrators only)";
}

}  // namespace zoptra::cli

#include "app/cli/CliRun.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "app/cli/CliSession.h"
#include "comm/Vfd.h"
#include "core/Log.h"
#include "core/SystemLanguage.h"
#include "core/Utf.h"
#include "core/Version.h"
#include "engine/QueueRules.h"
#include "protocol/LcdPort.h"
#include "protocol/LcdSettings.h"

namespace zoptra::cli {

namespace {

const std::map<std::string, CommandSteps>& Table() {
    static const std::map<std::string, CommandSteps> table = {
        {"ports", {Needs::Nothing, PrepareNothing, RunPorts, nullptr}},
        {"identify", {Needs::Model, PrepareNothing, RunIdentify, nullptr}},
        {"doctor", {Needs::Nothing, PrepareNothing, RunDoctor, nullptr}},
        {"get-settings", {Needs::Speed, PrepareGetSettings, RunGetSettings, nullptr}},
        // One identify first: a display that does not answer gets no setting.
        {"apply", {Needs::Model, PrepareApply, RunApply, nullptr}},
        {"diff", {Needs::Speed, PrepareDiff, RunDiff, nullptr}},
        {"line-check", {Needs::Nothing, PrepareLineCheck, RunLineCheck, nullptr}},
        {"text", {Needs::Speed, PrepareText, RunText, nullptr}},
        {"clear", {Needs::Speed, PrepareNothing, RunClear, nullptr}},
        {"restart", {Needs::Speed, PrepareNothing, RunRestart, nullptr}},
        {"factory-reset",
         {Needs::Speed, PrepareNothing, RunFactoryReset, kFactoryResetQuestion.data()}},
        {"format", {Needs::Speed, PrepareNothing, RunFormat, kFormatQuestion.data()}},
        {"brightness", {Needs::Speed, PrepareBrightness, RunBrightness, nullptr}},
        {"show-picture", {Needs::Speed, PrepareShowPicture, RunShowPicture, nullptr}},
        {"charset-test", {Needs::Speed, PrepareCharsetTest, RunCharsetTest, nullptr}},
        {"qr", {Needs::Model, PrepareQr, RunQr, nullptr}},
        {"download-fonts", {Needs::Model, PrepareJob, RunDownloadFonts, nullptr}},
        {"download", {Needs::Model, PrepareDownload, RunDownload, nullptr}},
        {"download-picture", {Needs::Model, PrepareDownloadPicture, RunDownloadPicture, nullptr}},
        {"update-firmware", {Needs::Model, PrepareJob, RunUpdateFirmware, kUpgradeQuestion.data()}},
    };
    return table;
}

// A destructive command asks on a terminal and needs --yes anywhere else.
int Confirm(Session& s, const char16_t* question) {
    if (question == nullptr || s.line.global.yes) {
        return kExitDone;
    }
    if (!s.io.stdinIsTerminal || !s.io.readLine) {
        return s.Fail(kExitUsage, s.line.command +
                                      " changes the display for good: add --yes to run it "
                                      "without a terminal");
    }
    s.io.err << Utf16ToUtf8(question) << " [y/N] ";
    s.io.err.flush();
    const std::optional<std::string> answer = s.io.readLine();
    std::string word = answer.value_or("");
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (word == "y" || word == "yes") {
        return kExitDone;
    }
    return s.Fail(kExitFailed, "declined: nothing was sent");
}

int Connect(Session& s, Needs needs) {
    if (needs == Needs::Nothing) {
        return kExitDone;
    }
    if (const int status = ChoosePort(s); status != kExitDone) {
        return status;
    }
    if (needs == Needs::Speed && s.line.global.baud) {
        return CheckPortUsable(s);
    }
    return FindDisplay(s);
}

// Finding the display and the command, with SIGINT, SIGTERM and SIGHUP held off: the exchange
// in progress ends, and so does a command of one exchange; one of several stops before its next
// (Session::Signalled). Nothing is sent after a signal that came while the display was sought.
int RunWatched(Session& s, const CommandSteps& steps) {
    int status = Connect(s, steps.needs);
    if (status == kExitDone && s.Signalled() == 0) {
        status = steps.run(s);
    }
    if (s.Signalled() != 0 && !s.result.contains("interrupted")) {
        return s.EndInterrupted();
    }
    return status;
}

int RunSession(Session& s) {
    const CommandSteps* steps = StepsOf(s.line.command);
    if (steps == nullptr) {
        return s.Fail(kExitUsage, "unknown command " + s.line.command);
    }
    int status = steps->prepare(s);
    if (status == kExitDone) {
        status = Confirm(s, steps->question);
    }
    if (status == kExitDone) {
        InterruptWatch watch([](int) {}, ExchangeInterruptNotes(),
                             s.io.stderrIsTerminal && !s.reporter.Json());
        s.interrupt = &watch;
        status = RunWatched(s, *steps);
        s.interrupt = nullptr;
    }
    return status;
}

// The protocol log on the error stream; the engine's worker logs too, hence the lock. Each line
// starts with the system's monotonic clock in seconds, the clock the virtual display's --trace
// uses, so that the two sides of an exchange can be laid side by side.
LogSink ErrLogSink(std::ostream& err) {
    auto lock = std::make_shared<std::mutex>();
    return [&err, lock](std::u16string_view text) {
        const std::lock_guard<std::mutex> hold(*lock);
        err << MonotonicStamp() << ' ' << Utf16ToUtf8(text) << '\n';
        err.flush();
    };
}

// The first output that did not reach its reader, from the reporter or any other write (the
// usage text, a question, the protocol log); empty when all of it did.
std::string OutputFailure(const std::string& reported, CliIo& io) {
    if (!reported.empty()) {
        return reported;
    }
    std::string failure = FlushFailure(io.out, "standard output");
    return failure.empty() ? FlushFailure(io.err, "standard error") : failure;
}

// A run whose output was lost is no success: status 2, said on stderr when stderr still takes it.
int EndWithOutputChecked(int status, const std::string& failure, CliIo& io) {
    if (failure.empty()) {
        return status;
    }
    io.err << "zoptra-cli: " << failure << '\n';
    io.err.flush();
    return status == kExitDone ? kExitUsage : status;
}

// "zoptra-cli 3.3", or with --json the one result object that every JSON run ends with.
int PrintVersion(bool json, CliIo& io) {
    if (!json) {
        io.out << "zoptra-cli " << kVersion << "\n";
        return EndWithOutputChecked(kExitDone, OutputFailure({}, io), io);
    }
    Reporter reporter(io.out, io.err, true, false);
    reporter.Result({{"command", "version"},
                     {"ok", true},
                     {"exit", kExitDone},
                     {"version", std::string(kVersion)}});
    return EndWithOutputChecked(kExitDone, OutputFailure(reporter.OutputFailure(), io), io);
}

bool WantsJson(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "--json") != args.end();
}

}  // namespace

const CommandSteps* StepsOf(const std::string& command) {
    const auto found = Table().find(command);
    return found == Table().end() ? nullptr : &found->second;
}

int Session::Signalled() {
    if (interrupt == nullptr) {
        return 0;
    }
    interrupt->Poll();
    return interrupt->Signal();
}

int Session::EndInterrupted(std::string_view whatWentIn) {
    const char* name = SignalName(Signalled());
    result["interrupted"] = name;
    std::string text = std::string("interrupted by ") + name;
    if (!whatWentIn.empty()) {
        text += ": " + std::string(whatWentIn);
    }
    return Fail(kExitFailed, text);
}

int Session::Fail(int status, std::u16string_view text) {
    reporter.Error(text);
    result["error"] = Utf16ToUtf8(text);
    return status;
}

int Session::Fail(int status, std::string_view utf8) {
    reporter.Error(utf8);
    result["error"] = std::string(utf8);
    return status;
}

int RunCli(const std::vector<std::string>& args, CliIo& io) {
    const ParseResult parsed = ParseCommandLine(args);
    if (!parsed.line) {
        Reporter reporter(io.out, io.err, WantsJson(args), false);
        reporter.Error(parsed.error + " (zoptra-cli -h for help)");
        reporter.Result({{"ok", false}, {"exit", kExitUsage}, {"error", parsed.error}});
        return kExitUsage;
    }
    const CommandLine& line = *parsed.line;
    if (line.global.help) {
        io.out << UsageText();
        return EndWithOutputChecked(kExitDone, OutputFailure({}, io), io);
    }
    if (line.global.version) {
        return PrintVersion(line.global.json, io);
    }
    Reporter reporter(io.out, io.err, line.global.json, io.stderrIsTerminal);
    ScopedLogSink log(line.global.verbose ? ErrLogSink(io.err) : LogSink{});
    Session session(line, reporter, io);
    session.link.settings.language = SystemLanguageId();
    int status = RunSession(session);
    std::string failure = OutputFailure(reporter.OutputFailure(), io);
    if (!failure.empty() && status == kExitDone) {
        status = kExitUsage;
        session.result["error"] = failure;
    }
    nlohmann::ordered_json result = {
        {"command", line.command}, {"ok", status == kExitDone}, {"exit", status}};
    if (!session.port.empty()) {
        result["port"] = Utf16ToUtf8(session.port);
    }
    result.update(session.result);
    reporter.Result(result);
    if (failure.empty()) {
        failure = OutputFailure(reporter.OutputFailure(), io);
    }
    return EndWithOutputChecked(status, failure, io);
}

}  // namespace zoptra::cli

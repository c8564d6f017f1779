// "get-settings" and "apply": the settings between the display, the terminal and settings files.

#include <filesystem>

#include "app/cli/CliSession.h"
#include "app/cli/CliSettings.h"
#include "core/AtomicFile.h"
#include "core/Catalogues.h"
#include "core/PathText.h"
#include "core/SettingsForm.h"
#include "core/SettingsJson.h"
#include "core/Utf.h"
#include "engine/AllDownload.h"
#include "engine/ChangedOnly.h"
#include "engine/DisplayLine.h"
#include "protocol/LcdConfig.h"
#include "protocol/LcdConnect.h"

namespace zoptra::cli {

namespace {

// A settings file's bytes as UTF-8 lines (each byte is the character U+00XX).
void PrintSettings(Session& s, const std::string& fileBytes) {
    const std::string utf8 = Utf16ToUtf8(Latin1ToText(fileBytes));
    const auto parsed = nlohmann::ordered_json::parse(utf8, nullptr, false);
    if (!parsed.is_discarded()) {
        s.result["settings"] = parsed;
    }
    if (s.reporter.Json()) {
        return;
    }
    std::size_t from = 0;
    while (from <= utf8.size()) {
        std::size_t end = utf8.find("\r\n", from);
        if (end == std::string::npos) {
            end = utf8.size();
        }
        s.reporter.Line(std::string_view(utf8).substr(from, end - from));
        from = end + 2;
    }
}

}  // namespace

int PrepareGetSettings(Session& s) {
    if (const auto out = s.line.Option("o")) {
        if (out->empty()) {
            return s.Fail(kExitUsage, "-o needs a file name");
        }
        if (*out == "-") {
            return kExitDone;  // standard output, as without -o
        }
        std::error_code ec;
        const std::filesystem::path folder =
            std::filesystem::absolute(PathFromUtf8(*out), ec).parent_path();
        if (ec || !std::filesystem::is_directory(folder, ec)) {
            return s.Fail(kExitUsage, "cannot write " + *out + ": no such folder");
        }
        s.plan.file = *out;
    }
    return kExitDone;
}

int RunGetSettings(Session& s) {
    std::u16string errText;
    std::u16string json;
    LcdGetConfiguration(s.link, errText, json);
    if (json.empty()) {
        return s.Fail(kExitFailed, u"Get Settings Error! " + errText);
    }
    const Result<TDisplayInfo> record = SettingsRecordOf(json);
    if (!record) {
        return s.Fail(kExitFailed, record.error());
    }
    // What the window would save after "Get Settings": the record its controls give back.
    const std::string fileBytes = SettingsFileBytes(AsGathered(*record));
    if (s.plan.file.empty()) {
        PrintSettings(s, fileBytes);
        return kExitDone;
    }
    const Status written = WriteFileAtomically(PathFromUtf8(s.plan.file), fileBytes);
    if (!written) {
        return s.Fail(kExitUsage,
                      u"the settings were read from the display but not saved: " + written.error());
    }
    const auto parsed =
        nlohmann::ordered_json::parse(Utf16ToUtf8(Latin1ToText(fileBytes)), nullptr, false);
    if (!parsed.is_discarded()) {
        s.result["settings"] = parsed;
    }
    s.reporter.Message(u"Get Settings from Display Success!", MsgIcon::Information);
    s.reporter.Message(u"Save Settings File Success:" + Utf8ToUtf16(s.plan.file),
                       MsgIcon::Information);
    s.result["file"] = s.plan.file;
    return kExitDone;
}

namespace {

// Each member the display cannot take on its own error line, then the verdict.
int RefuseProblems(Session& s, const std::string& file,
                   const std::vector<SettingsProblem>& problems) {
    const std::u16string name = Utf8ToUtf16(file);
    for (const SettingsProblem& problem : problems) {
        s.reporter.Error(name + u": " + problem.text);
    }
    s.result["problems"] = SettingsProblemsObject(problems);
    const std::size_t count = problems.size();
    return s.Fail(kExitUsage, file + ": " + std::to_string(count) +
                                  (count == 1 ? " member" : " members") +
                                  " the display cannot take; nothing was sent");
}

}  // namespace

int ReadSettingsFile(Session& s, TDisplayInfo& settings) {
    const std::string& file = s.line.positional[0];
    const Result<std::string> bytes = ReadSettingsFileBytes(PathFromUtf8(file));
    if (!bytes) {
        return s.Fail(kExitUsage, bytes.error());
    }
    std::vector<SettingsProblem> problems;
    const Result<TDisplayInfo> record =
        SettingsRecordOf(SettingsBytesToText(*bytes), nullptr, &problems);
    if (!record) {
        return s.Fail(kExitUsage, Utf8ToUtf16(file) + u": " + record.error());
    }
    if (!problems.empty()) {
        return RefuseProblems(s, file, problems);
    }
    settings = *record;
    s.plan.file = file;
    return kExitDone;
}

std::vector<AllDownloadCommand> ApplyCommands(const TDisplayInfo& settings, bool all) {
    std::vector<AllDownloadCommand> commands = AllDownloadCommands(settings);
    if (all) {
        for (AllDownloadCommand& rest : RestOfSettingsCommands(settings)) {
            commands.push_back(std::move(rest));
        }
    }
    return commands;
}

int PrepareApply(Session& s) {
    TDisplayInfo read;
    const int status = ReadSettingsFile(s, read);
    s.plan.settings = AsGathered(read);
    // The command set goes by its row of the list; a number in no row has no command.
    if (status == kExitDone && s.line.Option("all") &&
        IndexOfCommandNo(s.plan.settings.Comm_No) < 0) {
        return s.Fail(kExitUsage, s.plan.file + ": Comm_No is " +
                                      std::to_string(s.plan.settings.Comm_No) +
                                      ", no command set of the list; nothing was sent");
    }
    return status;
}

namespace {

// --changed-only: the commands whose values the display reports holding already are skipped.
// A display whose settings cannot be read holds nothing that is known: everything is sent.
void SkipWhatTheDisplayHolds(Session& s, std::vector<AllDownloadCommand>& commands) {
    std::vector<std::string_view> members;
    const Result<TDisplayInfo> held = QueryDisplaySettings(s.link, &members);
    if (!held) {
        s.reporter.Warning(held.error() + u": every setting is sent");
        return;
    }
    SkipHeldCommands(commands, *held, members);
}

// The settings one after the other. A signal lets the one in progress end with its wait (a
// display answers it at once) and sends no further one.
AllDownloadReport SendSettings(Session& s, std::vector<AllDownloadCommand> commands) {
    const std::unique_ptr<DisplayLine> display = MakeProtocolLine(s.link);
    AllDownloadRun run(std::move(commands), *display, s.host);
    run.Begin();
    while (!run.AtEnd() && s.Signalled() == 0) {
        run.SendNext();
    }
    return run.Finish();
}

// After --all the display runs at the file's speed: the next run tries that one first.
void NoteTheSpeed(Session& s) {
    if (s.link.settings.baudRate != s.baud) {
        s.baud = s.link.settings.baudRate;
        RememberConnectSpeed(s.port, s.baud);
    }
    s.result["baud"] = s.baud;
}

}  // namespace

int RunApply(Session& s) {
    const bool all = s.line.Option("all").has_value();
    std::vector<AllDownloadCommand> commands = ApplyCommands(s.plan.settings, all);
    if (s.line.Option("changed-only")) {
        SkipWhatTheDisplayHolds(s, commands);
    }
    const std::size_t planned = commands.size();
    const AllDownloadReport report = SendSettings(s, std::move(commands));
    if (all) {
        NoteTheSpeed(s);
    }
    s.reporter.Message(report.jobReport, report.icon);
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    int failed = 0;
    int skipped = 0;
    for (const std::u16string& line : report.lines) {
        lines.push_back(Utf16ToUtf8(line));
        failed += line.find(u"Failed") != std::u16string::npos ? 1 : 0;
        skipped += line.find(u"Skipped") != std::u16string::npos ? 1 : 0;
    }
    s.result["lines"] = lines;
    s.result["succeeded"] = static_cast<int>(report.lines.size()) - failed - skipped;
    s.result["failed"] = failed;
    s.result["skipped"] = skipped;
    if (s.Signalled() != 0) {
        const auto sent = report.lines.size() - static_cast<std::size_t>(skipped);
        return s.EndInterrupted(std::to_string(sent) + " of " + std::to_string(planned) +
                                " settings sent, " + std::to_string(planned - report.lines.size()) +
                                " not");
    }
    if (report.anyFailed) {
        return s.Fail(kExitFailed, std::to_string(failed) + " of " +
                                       std::to_string(report.lines.size()) + " settings failed");
    }
    return kExitDone;
}

}  // namespace zoptra::cli

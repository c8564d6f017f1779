// "diff": the members of the display's settings that differ from a settings file. A member
// differs when it does in the records as the window holds them after reading them (Load
// Settings, Get Settings): so a file just saved by get-settings equals its display, and so does
// a file that apply has just sent, even one with short texts or a brightness code that the
// window puts into its own form. The values shown are those the display and the file hold.
// Its status judges what apply sends: the members that only apply --all sends are listed apart
// ("not sent by apply") and count only with --all, so that diff and apply agree on when a
// display holds a file.

#include <algorithm>

#include "app/cli/CliSession.h"
#include "app/cli/CliSettings.h"
#include "core/SettingsForm.h"
#include "core/SettingsJson.h"
#include "core/Utf.h"
#include "engine/ChangedOnly.h"
#include "protocol/LcdConfig.h"

namespace zoptra::cli {

namespace {

struct Difference {
    std::string member;
    nlohmann::ordered_json display;
    nlohmann::ordered_json file;
    bool sentByApply = true;
};

std::vector<Difference> DifferencesOf(const TDisplayInfo& display, const TDisplayInfo& file,
                                      bool all) {
    const std::vector<std::string_view> sent = MembersSentBy(ApplyCommands(AsGathered(file), all));
    const nlohmann::ordered_json held = SettingsFileObject(AsGathered(display));
    const nlohmann::ordered_json wanted = SettingsFileObject(AsGathered(file));
    const nlohmann::ordered_json displayValues = SettingsFileObject(display);
    const nlohmann::ordered_json fileValues = SettingsFileObject(file);
    std::vector<Difference> differences;
    for (const auto& [member, value] : wanted.items()) {
        if (held.value(member, nlohmann::ordered_json()) != value) {
            const bool judged = all || std::find(sent.begin(), sent.end(), member) != sent.end();
            differences.push_back({member, displayValues.value(member, nlohmann::ordered_json()),
                                   fileValues.value(member, nlohmann::ordered_json()), judged});
        }
    }
    return differences;
}

}  // namespace

Result<TDisplayInfo> QueryDisplaySettings(Line& link, std::vector<std::string_view>* membersRead) {
    std::u16string errText;
    std::u16string json;
    LcdGetConfiguration(link, errText, json);
    if (json.empty()) {
        return Result<TDisplayInfo>::Fail(u"Get Settings Error! " + errText);
    }
    Result<TDisplayInfo> record = SettingsRecordOf(json, membersRead);
    if (!record) {
        return Result<TDisplayInfo>::Fail(u"the display's settings: " + record.error());
    }
    return record;
}

// A display that does not answer the request, or answers what cannot be read, has no settings
// to give.
int ReadDisplaySettings(Session& s, TDisplayInfo& settings) {
    const Result<TDisplayInfo> record = QueryDisplaySettings(s.link, nullptr);
    if (!record) {
        return s.Fail(kExitNoDisplay, record.error());
    }
    settings = *record;
    return kExitDone;
}

int PrepareDiff(Session& s) {
    return ReadSettingsFile(s, s.plan.settings);
}

namespace {

void ReportDifference(Session& s, const Difference& d) {
    if (s.reporter.Json()) {
        s.reporter.Object({{"type", "difference"},
                           {"member", d.member},
                           {"display", d.display},
                           {"file", d.file},
                           {"sent_by_apply", d.sentByApply}});
        return;
    }
    s.reporter.Line(d.member + ": display " + d.display.dump() + ", file " + d.file.dump() +
                    (d.sentByApply ? "" : " (not sent by apply)"));
}

}  // namespace

int RunDiff(Session& s) {
    TDisplayInfo display;
    if (const int status = ReadDisplaySettings(s, display); status != kExitDone) {
        return status;
    }
    const bool all = s.line.Option("all").has_value();
    std::vector<Difference> differences = DifferencesOf(display, s.plan.settings, all);
    // What apply sends first, then what it leaves.
    std::stable_partition(differences.begin(), differences.end(),
                          [](const Difference& d) { return d.sentByApply; });
    nlohmann::ordered_json notSent = nlohmann::ordered_json::array();
    std::size_t judged = 0;
    for (const Difference& d : differences) {
        ReportDifference(s, d);
        if (d.sentByApply) {
            ++judged;
        } else {
            notSent.push_back(d.member);
        }
    }
    if (judged == 0) {
        s.reporter.Line(notSent.empty() ? "the display holds the settings of " + s.plan.file
                                        : "the display holds the settings of " + s.plan.file +
                                              " that apply sends; apply --all sends the " +
                                              std::to_string(notSent.size()) + " others");
    }
    s.result["differences"] = judged;
    s.result["not_sent_by_apply"] = notSent;
    return judged == 0 ? kExitDone : kExitFailed;
}

}  // namespace zoptra::cli

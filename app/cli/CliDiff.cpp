// "diff": the members of the display's settings that differ from a settings file. A member
// differs when it does in the records as the window holds them after reading them (Load
// Settings, Get Settings): so a file just saved by get-settings equals its display, and so does
// a file that apply has just sent, even one with short texts or a brightness code that the
// window puts into its own form. The values shown are those the display and the file hold.

#include "app/cli/CliSession.h"
#include "app/cli/CliSettings.h"
#include "core/SettingsForm.h"
#include "core/SettingsJson.h"
#include "core/Utf.h"
#include "protocol/LcdConfig.h"

namespace zoptra::cli {

namespace {

struct Difference {
    std::string member;
    nlohmann::ordered_json display;
    nlohmann::ordered_json file;
};

std::vector<Difference> DifferencesOf(const TDisplayInfo& display, const TDisplayInfo& file) {
    const nlohmann::ordered_json held = SettingsFileObject(AsGathered(display));
    const nlohmann::ordered_json wanted = SettingsFileObject(AsGathered(file));
    const nlohmann::ordered_json displayValues = SettingsFileObject(display);
    const nlohmann::ordered_json fileValues = SettingsFileObject(file);
    std::vector<Difference> differences;
    for (const auto& [member, value] : wanted.items()) {
        if (held.value(member, nlohmann::ordered_json()) != value) {
            differences.push_back({member, displayValues.value(member, nlohmann::ordered_json()),
                                   fileValues.value(member, nlohmann::ordered_json())});
        }
    }
    return differences;
}

}  // namespace

Result<TDisplayInfo> QueryDisplaySettings(std::vector<std::string_view>* membersRead) {
    std::u16string errText;
    std::u16string json;
    LcdGetConfiguration(errText, json);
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
    const Result<TDisplayInfo> record = QueryDisplaySettings(nullptr);
    if (!record) {
        return s.Fail(kExitNoDisplay, record.error());
    }
    settings = *record;
    return kExitDone;
}

int PrepareDiff(Session& s) {
    return ReadSettingsFile(s, s.plan.settings);
}

int RunDiff(Session& s) {
    TDisplayInfo display;
    if (const int status = ReadDisplaySettings(s, display); status != kExitDone) {
        return status;
    }
    const std::vector<Difference> differences = DifferencesOf(display, s.plan.settings);
    for (const Difference& d : differences) {
        if (s.reporter.Json()) {
            s.reporter.Object({{"type", "difference"},
                               {"member", d.member},
                               {"display", d.display},
                               {"file", d.file}});
        } else {
            s.reporter.Line(d.member + ": display " + d.display.dump() + ", file " + d.file.dump());
        }
    }
    if (differences.empty()) {
        s.reporter.Line("the display holds the settings of " + s.plan.file);
    }
    s.result["differences"] = differences.size();
    return differences.empty() ? kExitDone : kExitFailed;
}

}  // namespace zoptra::cli

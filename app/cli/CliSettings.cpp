#include "app/cli/CliSettings.h"

#include "core/InputFile.h"
#include "core/PathText.h"
#include "core/SettingsJson.h"
#include "core/Utf.h"

namespace zoptra::cli {

namespace {

std::u16string Name(const std::filesystem::path& file) {
    return PathToText(file);
}

}  // namespace

Result<std::string> ReadSettingsFileBytes(const std::filesystem::path& file) {
    Result<std::string> bytes = ReadInputFile(file, kMaxSettingsJsonLength);
    if (!bytes) {
        return Result<std::string>::Fail(u"Load Settings Error! " + Name(file) + u": " +
                                         bytes.error());
    }
    return bytes;
}

nlohmann::ordered_json SettingsFileObject(const TDisplayInfo& info) {
    return nlohmann::ordered_json::parse(Utf16ToUtf8(Latin1ToText(SettingsFileBytes(info))),
                                         nullptr, false);
}

Result<TDisplayInfo> SettingsRecordOf(const std::u16string& json,
                                      std::vector<std::string_view>* membersRead,
                                      std::vector<SettingsProblem>* problems) {
    TDisplayInfo info;
    (void)ReadSettingsJson(GetDefaultSettingsJson(), info);
    const SettingsReadResult read = ReadSettingsJson(json, info);
    if (!read.ok()) {
        return Result<TDisplayInfo>::Fail(read.errText);
    }
    if (membersRead != nullptr) {
        *membersRead = read.membersRead;
    }
    if (problems != nullptr) {
        *problems = CheckSettingsMembers(info, read);
    }
    DeriveReadFields(info);
    return Result<TDisplayInfo>::Ok(info);
}

nlohmann::ordered_json SettingsProblemsObject(const std::vector<SettingsProblem>& problems) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SettingsProblem& p : problems) {
        nlohmann::ordered_json entry = {{"member", p.member}};
        switch (p.kind) {
            case SettingsProblemKind::ControlCharacter:
                entry["problem"] = "control-character";
                entry["value"] = p.value;
                entry["position"] = p.position;
                break;
            case SettingsProblemKind::TooLong:
                entry["problem"] = "too-long";
                entry["value"] = p.value;
                entry["width"] = p.range.high;
                break;
            case SettingsProblemKind::OutOfRange:
                entry["problem"] = "out-of-range";
                entry["value"] = p.value;
                entry["low"] = p.range.low;
                entry["high"] = p.range.high;
                break;
        }
        entry["text"] = Utf16ToUtf8(p.text);
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace zoptra::cli

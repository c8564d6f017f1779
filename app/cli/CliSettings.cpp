#include "app/cli/CliSettings.h"

#include "core/InputFile.h"
#include "core/SettingsJson.h"
#include "core/Utf.h"

namespace zoptra::cli {

namespace {

std::u16string Name(const std::filesystem::path& file) {
    return Utf8ToUtf16(file.string());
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
                                      std::vector<std::string_view>* membersRead) {
    TDisplayInfo info;
    (void)ReadSettingsJson(GetDefaultSettingsJson(), info);
    const SettingsReadResult read = ReadSettingsJson(json, info);
    if (!read.ok()) {
        return Result<TDisplayInfo>::Fail(read.errText);
    }
    if (membersRead != nullptr) {
        *membersRead = read.membersRead;
    }
    DeriveReadFields(info);
    return Result<TDisplayInfo>::Ok(info);
}

}  // namespace zoptra::cli

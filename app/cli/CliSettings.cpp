#include "app/cli/CliSettings.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "core/SettingsJson.h"
#include "core/Utf.h"

namespace zoptra::cli {

namespace {

std::u16string Name(const std::filesystem::path& file) {
    return Utf8ToUtf16(file.string());
}

}  // namespace

Result<std::string> ReadSettingsFileBytes(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return Result<std::string>::Fail(u"Load Settings Error! " + Name(file) + u": no such file");
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxSettingsJsonLength) {
        return Result<std::string>::Fail(u"Load Settings Error! " + Name(file) +
                                         u": not a settings file (too large)");
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        return Result<std::string>::Fail(u"Load Settings Error! " + Name(file) +
                                         u": cannot be read");
    }
    if (bytes.empty()) {
        return Result<std::string>::Fail(u"Load Settings Error! " + Name(file) + u": empty");
    }
    return Result<std::string>::Ok(std::move(bytes));
}

Result<TDisplayInfo> SettingsRecordOf(const std::u16string& json) {
    TDisplayInfo info;
    (void)ReadSettingsJson(GetDefaultSettingsJson(), info);
    const SettingsReadResult read = ReadSettingsJson(json, info);
    if (!read.ok()) {
        return Result<TDisplayInfo>::Fail(read.errText);
    }
    DeriveReadFields(info);
    return Result<TDisplayInfo>::Ok(info);
}

}  // namespace zoptra::cli

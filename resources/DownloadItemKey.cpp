#include "core/KeyFile.h"
#include "core/Utf.h"
#include "resources/DownloadItems.h"

namespace zoptra {

Result<std::string> DownloadItemKeyText(int row) {
    if (row != kFirmwareItemRow) {
        return Result<std::string>::Ok({});
    }
    const std::filesystem::path path = KeyFilePath();
    Result<DisplayKeys> keys = ReadKeyFile(path);
    if (!keys) {
        return Result<std::string>::Fail(keys.error());
    }
    if (keys->firmware_key.empty()) {
        // An empty key would go out as if it were one; better to say what is missing.
        return Result<std::string>::Fail(u"The key file " + Utf8ToUtf16(path.string()) +
                                         u" has no firmware_key line.");
    }
    return Result<std::string>::Ok(keys->firmware_key);
}

}  // namespace zoptra

#include "core/PathText.h"

#include "core/Utf.h"

namespace zoptra {

#if defined(_WIN32)
// A path's own characters are UTF-16 (wchar_t) on Windows.

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return PathFromText(Utf8ToUtf16(utf8));
}

std::filesystem::path PathFromText(std::u16string_view text) {
    return std::filesystem::path(std::wstring(text.begin(), text.end()));
}

std::string PathToUtf8(const std::filesystem::path& path) {
    return Utf16ToUtf8(PathToText(path));
}

std::u16string PathToText(const std::filesystem::path& path) {
    const std::wstring& native = path.native();
    return std::u16string(native.begin(), native.end());
}

#else
// A path's own bytes on Linux, which are UTF-8 wherever the names are texts; others stay as
// they are on the way in and become U+FFFD only in a text.

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::string(utf8));
}

std::filesystem::path PathFromText(std::u16string_view text) {
    return std::filesystem::path(Utf16ToUtf8(text));
}

std::string PathToUtf8(const std::filesystem::path& path) {
    return path.native();
}

std::u16string PathToText(const std::filesystem::path& path) {
    return Utf8ToUtf16(path.native());
}

#endif

}  // namespace zoptra

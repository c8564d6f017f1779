#include <string.h>
#include <windows.h>

#include <array>

#include "core/SystemError.h"
#include "core/Utf.h"

namespace zoptra {

std::string SystemErrorText(int error) {
    std::array<char, 256> buffer{};
    // The C runtime's thread-safe form; it always ends the text with a zero.
    if (::strerror_s(buffer.data(), buffer.size(), error) != 0)
        return "error " + std::to_string(error);
    return buffer.data();
}

std::string WindowsErrorText(unsigned long error) {
    std::array<wchar_t, 512> buffer{};
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                         MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer.data(),
                         static_cast<DWORD>(buffer.size()), nullptr);
    std::u16string text(buffer.data(), buffer.data() + length);
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ' ||
                             text.back() == u'.'))
        text.pop_back();
    if (text.empty())
        return "error " + std::to_string(error);
    return Utf16ToUtf8(text);
}

}  // namespace zoptra

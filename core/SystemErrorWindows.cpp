#include <string.h>

#include <array>

#include "core/SystemError.h"

namespace zoptra {

std::string SystemErrorText(int error) {
    std::array<char, 256> buffer{};
    // The C runtime's thread-safe form; it always ends the text with a zero.
    if (::strerror_s(buffer.data(), buffer.size(), error) != 0)
        return "error " + std::to_string(error);
    return buffer.data();
}

}  // namespace zoptra

#include "core/SystemError.h"

#include <string.h>

#include <array>

namespace zoptra {

std::string SystemErrorText(int error) {
    std::array<char, 256> buffer{};
    // The GNU strerror_r: the text may be a static string rather than the buffer.
    return ::strerror_r(error, buffer.data(), buffer.size());
}

}  // namespace zoptra

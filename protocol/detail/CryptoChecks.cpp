#include "protocol/detail/Crypto.h"

namespace zoptra::detail {

std::u16string AesArgumentError(std::string_view key, std::string_view vector,
                                std::string_view data) {
    if (key.size() != 16 && key.size() != 24 && key.size() != 32)
        return u"AES key must be 16, 24 or 32 bytes";
    if (vector.size() != 16)
        return u"AES initialisation vector must be 16 bytes";
    if (data.size() % 16 != 0)
        return u"AES data must be whole 16-byte blocks";
    return {};
}

}  // namespace zoptra::detail

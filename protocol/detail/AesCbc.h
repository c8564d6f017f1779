#pragma once
// AES in CBC mode without padding, through OpenSSL EVP. The block padding is done by the caller.

#include <string>
#include <string_view>

#include "core/Result.h"

namespace zoptra::detail {

// key: 16, 24 or 32 bytes; vector: 16 bytes; data: whole 16-byte blocks.
Result<std::string> AesCbcEncrypt(std::string_view key, std::string_view vector,
                                  std::string_view data);
Result<std::string> AesCbcDecrypt(std::string_view key, std::string_view vector,
                                  std::string_view data);

}  // namespace zoptra::detail

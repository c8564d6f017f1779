#pragma once
// What each system's backend of Crypto.h provides (CryptoOpenSsl.cpp, CryptoCng.cpp); the
// checks and the splitting into pieces are Crypto.cpp's, once for both.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace zoptra::detail {

// The most one call hands a backend: AES data (whole blocks), random bytes.
inline constexpr std::size_t kMaxAesBytes = std::size_t{1} << 30;
inline constexpr std::size_t kRandomPieceBytes = 4096;

// One AES-CBC pass without padding; key 16, 24 or 32 bytes, vector 16, data whole blocks of at
// most kMaxAesBytes, all checked by the caller.
Result<std::string> BackendAesCbc(bool encrypt, std::string_view key, std::string_view vector,
                                  std::string_view data);

// count (at most kRandomPieceBytes) bytes from the system's cryptographic generator.
bool BackendRandomBytes(unsigned char* out, std::size_t count);

}  // namespace zoptra::detail

#pragma once
// The two things authentication needs from a cryptographic library: AES in CBC mode without
// padding (the block padding is the caller's) and random bytes from the system's generator.
// One interface, one backend per system: OpenSSL's libcrypto on Linux (CryptoOpenSsl.cpp),
// Windows' CNG on Windows (CryptoCng.cpp). Both give the same bytes for the same input.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace zoptra::detail {

// key: 16, 24 or 32 bytes; vector: 16 bytes; data: whole 16-byte blocks.
Result<std::string> AesCbcEncrypt(std::string_view key, std::string_view vector,
                                  std::string_view data);
Result<std::string> AesCbcDecrypt(std::string_view key, std::string_view vector,
                                  std::string_view data);

// Fills count bytes at out from the system's cryptographic random generator; false when it
// fails (out is then not to be used).
bool FillRandomBytes(unsigned char* out, std::size_t count);

}  // namespace zoptra::detail

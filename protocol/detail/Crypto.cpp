#include "protocol/detail/Crypto.h"

#include "protocol/detail/CryptoBackend.h"

namespace zoptra::detail {
namespace {

Result<std::string> Run(bool encrypt, std::string_view key, std::string_view vector,
                        std::string_view data) {
    if (key.size() != 16 && key.size() != 24 && key.size() != 32)
        return Result<std::string>::Fail(u"AES key must be 16, 24 or 32 bytes");
    if (vector.size() != 16)
        return Result<std::string>::Fail(u"AES initialisation vector must be 16 bytes");
    if (data.size() % 16 != 0)
        return Result<std::string>::Fail(u"AES data must be whole 16-byte blocks");
    if (data.size() > kMaxAesBytes)
        return Result<std::string>::Fail(u"AES data too long");
    return BackendAesCbc(encrypt, key, vector, data);
}

}  // namespace

Result<std::string> AesCbcEncrypt(std::string_view key, std::string_view vector,
                                  std::string_view data) {
    return Run(true, key, vector, data);
}

Result<std::string> AesCbcDecrypt(std::string_view key, std::string_view vector,
                                  std::string_view data) {
    return Run(false, key, vector, data);
}

bool FillRandomBytes(unsigned char* out, std::size_t count) {
    while (count > 0) {
        const std::size_t piece = count < kRandomPieceBytes ? count : kRandomPieceBytes;
        if (!BackendRandomBytes(out, piece))
            return false;
        out += piece;
        count -= piece;
    }
    return true;
}

}  // namespace zoptra::detail

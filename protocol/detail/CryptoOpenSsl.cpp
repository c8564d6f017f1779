// The cryptographic backend on Linux: OpenSSL's libcrypto (EVP, RAND_bytes).

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

#include "protocol/detail/CryptoBackend.h"

namespace zoptra::detail {
namespace {

const EVP_CIPHER* CipherOfKey(std::size_t keyBytes) {
    switch (keyBytes) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            return nullptr;
    }
}

}  // namespace

static_assert(kMaxAesBytes <= INT_MAX - 16, "EVP takes the length as an int");
static_assert(kRandomPieceBytes <= INT_MAX, "RAND_bytes takes the count as an int");

Result<std::string> BackendAesCbc(bool encrypt, std::string_view key, std::string_view vector,
                                  std::string_view data) {
    const EVP_CIPHER* cipher = CipherOfKey(key.size());
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* iv = reinterpret_cast<const unsigned char*>(vector.data());
    std::string out(data.size() + 16, '\0');
    int written = 0;
    int last = 0;
    const bool ok =
        ctx && EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, iv, encrypt ? 1 : 0) == 1 &&
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1 &&
        EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                         reinterpret_cast<const unsigned char*>(data.data()),
                         static_cast<int>(data.size())) == 1 &&
        EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written,
                           &last) == 1;
    if (!ok)
        return Result<std::string>::Fail(u"AES cipher failed");
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return Result<std::string>::Ok(std::move(out));
}

bool BackendRandomBytes(unsigned char* out, std::size_t count) {
    return RAND_bytes(out, static_cast<int>(count)) == 1;
}

}  // namespace zoptra::detail

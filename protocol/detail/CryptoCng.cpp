// The cryptographic backend on Windows: CNG (Cryptography API: Next Generation) of bcrypt.dll,
// AES in CBC mode without padding (BCryptEncrypt, BCryptDecrypt) and the system's preferred
// random generator (BCryptGenRandom).

#include <windows.h>

#include <bcrypt.h>

#include <climits>
#include <vector>

#include "protocol/detail/CryptoBackend.h"

namespace zoptra::detail {
namespace {

bool Succeeded(NTSTATUS status) {
    return status >= 0;
}

// An algorithm provider and a key that close themselves.
class AesKey {
  public:
    explicit AesKey(std::string_view key) {
        if (!Succeeded(BCryptOpenAlgorithmProvider(&algorithm_, BCRYPT_AES_ALGORITHM, nullptr, 0)))
            return;
        wchar_t mode[] = BCRYPT_CHAIN_MODE_CBC;
        if (!Succeeded(BCryptSetProperty(algorithm_, BCRYPT_CHAINING_MODE,
                                         reinterpret_cast<PUCHAR>(mode), sizeof mode, 0)))
            return;
        std::vector<UCHAR> secret(key.begin(), key.end());
        if (!Succeeded(BCryptGenerateSymmetricKey(algorithm_, &key_, nullptr, 0, secret.data(),
                                                  static_cast<ULONG>(secret.size()), 0)))
            key_ = nullptr;
    }
    ~AesKey() {
        if (key_ != nullptr)
            BCryptDestroyKey(key_);
        if (algorithm_ != nullptr)
            BCryptCloseAlgorithmProvider(algorithm_, 0);
    }
    AesKey(const AesKey&) = delete;
    AesKey& operator=(const AesKey&) = delete;

    BCRYPT_KEY_HANDLE Handle() const { return key_; }

  private:
    BCRYPT_ALG_HANDLE algorithm_ = nullptr;
    BCRYPT_KEY_HANDLE key_ = nullptr;
};

}  // namespace

static_assert(kMaxAesBytes <= ULONG_MAX && kRandomPieceBytes <= ULONG_MAX,
              "CNG takes lengths as ULONG");

Result<std::string> BackendAesCbc(bool encrypt, std::string_view key, std::string_view vector,
                                  std::string_view data) {
    const AesKey aes(key);
    if (aes.Handle() == nullptr)
        return Result<std::string>::Fail(u"AES cipher failed");
    // CNG writes the last cipher block back into the vector buffer: a copy of our own.
    std::vector<UCHAR> iv(vector.begin(), vector.end());
    std::vector<UCHAR> in(data.begin(), data.end());
    std::string out(data.size(), '\0');
    ULONG written = 0;
    const auto length = static_cast<ULONG>(in.size());
    auto* output = reinterpret_cast<PUCHAR>(out.data());
    const NTSTATUS status =
        encrypt ? BCryptEncrypt(aes.Handle(), in.data(), length, nullptr, iv.data(),
                                static_cast<ULONG>(iv.size()), output, length, &written, 0)
                : BCryptDecrypt(aes.Handle(), in.data(), length, nullptr, iv.data(),
                                static_cast<ULONG>(iv.size()), output, length, &written, 0);
    if (!Succeeded(status) || written != length)
        return Result<std::string>::Fail(u"AES cipher failed");
    return Result<std::string>::Ok(std::move(out));
}

bool BackendRandomBytes(unsigned char* out, std::size_t count) {
    return Succeeded(
        BCryptGenRandom(nullptr, out, static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

}  // namespace zoptra::detail

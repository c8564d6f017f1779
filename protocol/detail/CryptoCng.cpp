// The cryptographic backend on Windows: CNG (Cryptography API: Next Generation) of bcrypt.dll,
// AES in CBC mode without padding (BCryptEncrypt, BCryptDecrypt) and the system's preferred
// random generator (BCryptGenRandom).

#include <windows.h>

#include <bcrypt.h>

#include <climits>
#include <vector>

#include "protocol/detail/Crypto.h"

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

Result<std::string> Run(bool encrypt, std::string_view key, std::string_view vector,
                        std::string_view data) {
    if (std::u16string error = AesArgumentError(key, vector, data); !error.empty())
        return Result<std::string>::Fail(std::move(error));
    if (data.size() > ULONG_MAX)
        return Result<std::string>::Fail(u"AES data too long");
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
        const ULONG piece = count > 4096 ? 4096 : static_cast<ULONG>(count);
        if (!Succeeded(BCryptGenRandom(nullptr, out, piece, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
            return false;
        out += piece;
        count -= piece;
    }
    return true;
}

}  // namespace zoptra::detail

#include "tools/vdisplay/DisplayAuth.h"

#include <openssl/evp.h>

#include <memory>

#include "core/BlockPad.h"

namespace zoptra {

namespace {

constexpr std::size_t kBlock = 16;

std::string Fit16(std::string_view text) {
    std::string fitted(text.substr(0, kBlock));
    fitted.resize(kBlock, '\0');
    return fitted;
}

std::string AesCbc(std::string_view data, std::string_view keyText, std::string_view iv,
                   bool encrypt) {
    if (data.empty() || data.size() % kBlock != 0) {
        return {};
    }
    const std::string key = Fit16(keyText);
    const std::string vector = Fit16(iv);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    if (!ctx) {
        return {};
    }
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(vector.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
        return {};
    }
    std::string out(data.size() + kBlock, '\0');
    int written = 0;
    int finalWritten = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &written,
                         reinterpret_cast<const unsigned char*>(data.data()),
                         static_cast<int>(data.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), o + written, &finalWritten) != 1) {
        return {};
    }
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return out;
}

}  // namespace

std::string AesCbcEncrypt(std::string_view data, std::string_view keyText, std::string_view iv) {
    return AesCbc(data, keyText, iv, true);
}

std::string AesCbcDecrypt(std::string_view data, std::string_view keyText, std::string_view iv) {
    return AesCbc(data, keyText, iv, false);
}

std::string SealAuthenticationAnswer(std::string_view sealedChallenge, const DisplayKeys& keys,
                                     bool wrongKey) {
    const std::string opened = AesCbcDecrypt(sealedChallenge, keys.challenge_key, keys.iv);
    std::string challenge = UnpadBlock16(opened, false);
    if (challenge.size() != kBlock) {
        // Sealed with other keys the pad is noise; the display still answers 32 bytes.
        challenge = opened.substr(0, kBlock);
    }
    std::string answerKey = keys.answer_key;
    if (wrongKey) {
        // Any other key: the reversed one differs unless the key is a palindrome; then flip.
        answerKey.assign(keys.answer_key.rbegin(), keys.answer_key.rend());
        if (answerKey == keys.answer_key) {
            answerKey += 'x';
            answerKey.erase(0, 1);
        }
    }
    return AesCbcEncrypt(PadBlock16(challenge, false), answerKey, keys.iv);
}

}  // namespace zoptra

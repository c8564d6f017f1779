#pragma once
// The display's side of the authentication: it opens the tool's sealed challenge with the
// challenge key and seals it again with the answer key.

#include <string>
#include <string_view>

#include "core/KeyFile.h"

namespace zoptra {

// AES-128-CBC without padding of its own; key and vector texts are cut or filled up with 00
// bytes to 16. Data whose length is no multiple of 16 gives an empty result.
std::string AesCbcEncrypt(std::string_view data, std::string_view keyText, std::string_view iv);
std::string AesCbcDecrypt(std::string_view data, std::string_view keyText, std::string_view iv);

// The 32 bytes of the display's answer to the 32 sealed bytes of a challenge. With
// `wrongKey` the answer is sealed with a key the tool does not hold.
std::string SealAuthenticationAnswer(std::string_view sealedChallenge, const DisplayKeys& keys,
                                     bool wrongKey);

}  // namespace zoptra

#pragma once
// The handshake with the keys given, so that tests use keys they make themselves.

#include <string>

#include "comm/Line.h"
#include "core/Secret.h"

namespace zoptra::detail {

// Wiped when the object goes.
struct AuthKeys {
    std::string challengeKey;  // 16 bytes
    std::string answerKey;     // 16 bytes
    std::string vector;        // 16 bytes

    ~AuthKeys() {
        WipeText(challengeKey);
        WipeText(answerKey);
        WipeText(vector);
    }
};

bool CheckDeviceWithKeys(Line& line, const AuthKeys& keys, std::u16string& errText);

}  // namespace zoptra::detail

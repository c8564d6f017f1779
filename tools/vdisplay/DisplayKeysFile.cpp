// Keys the virtual display and the tests make for themselves.

#include <sys/random.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/AtomicFile.h"
#include "core/Utf.h"
#include "tools/vdisplay/VirtualDisplay.h"

namespace zoptra {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A uniform draw from the alphabet: bytes of 248 and above are thrown away (248 = 4 * 62).
std::string RandomText(std::size_t length) {
    std::string text;
    while (text.size() < length) {
        unsigned char pool[64];
        const ssize_t got = getrandom(pool, sizeof pool, 0);
        if (got <= 0) {
            if (got < 0 && errno == EINTR) {
                continue;
            }
            break;
        }
        for (ssize_t i = 0; i < got && text.size() < length; ++i) {
            if (pool[i] < 248) {
                text += kAlphabet[pool[i] % kAlphabet.size()];
            }
        }
    }
    return text;
}

}  // namespace

DisplayKeys GenerateDisplayKeys() {
    DisplayKeys keys;
    keys.challenge_key = RandomText(kKeyLength);
    do {
        keys.answer_key = RandomText(kKeyLength);
    } while (keys.answer_key == keys.challenge_key);
    keys.iv = RandomText(kKeyLength);
    return keys;
}

bool WriteDisplayKeyFile(const std::filesystem::path& file, const DisplayKeys& keys,
                         std::string* error) {
    // The temporary file inherits the mask; keep the keys private from the first byte.
    const mode_t old = umask(077);
    const Status written = WriteFileAtomically(file, KeyFileText(keys));
    umask(old);
    if (!written.ok()) {
        if (error) {
            *error = Utf16ToUtf8(written.error());
        }
        return false;
    }
    std::error_code ec;
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    return true;
}

}  // namespace zoptra

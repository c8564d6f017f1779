// Keys the virtual display and the tests make for themselves.

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

#include "comm/VirtualPorts.h"
#include "core/AtomicFile.h"
#include "core/PrivateFolder.h"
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
    const Status written = WriteFileAtomically(file, KeyFileText(keys), FileRights::Private);
    if (!written.ok() && error) {
        *error = Utf16ToUtf8(written.error());
    }
    return written.ok();
}

bool WriteFreshDisplayKeyFile(const DisplayKeys& keys, std::filesystem::path& path,
                              std::string* error) {
    // The folder is checked before anything goes into it: under /tmp another user may have
    // made it, with a link at the key file's name.
    const Result<PrivateFolder> folder =
        PrivateFolder::Open(std::filesystem::path(VirtualPortDirectory()).parent_path());
    if (!folder) {
        if (error) {
            *error = Utf16ToUtf8(folder.error());
        }
        return false;
    }
    const std::string name = "vdisplay-keys-" + std::to_string(getpid()) + ".conf";
    path = folder->path() / name;
    const Status written = folder->WriteFile(name, KeyFileText(keys));
    if (!written.ok() && error) {
        *error = Utf16ToUtf8(written.error());
    }
    return written.ok();
}

}  // namespace zoptra

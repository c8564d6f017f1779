#pragma once
// The authentication keys of the displays, read from the key file. They belong to the displays
// and are never part of the source.
//
// Location: $ZOPTRA_KEY_FILE, else display-keys.conf in the configuration folder
// (core/UserFolders.h: ~/.config/zoptra on Linux, %APPDATA%\Zoptra on Windows). Lines "name=value":
// challenge_key, answer_key and iv with 16 ASCII characters each. Blank lines, lines starting with
// "#" and the firmware_key= line of older files are skipped.

#include <filesystem>
#include <string>

#include "core/Result.h"
#include "core/Secret.h"

namespace zoptra {

inline constexpr std::size_t kKeyLength = 16;

// The keys' bytes are wiped when the object goes (core/Secret.h); a copy wipes its own.
struct DisplayKeys {
    std::string challenge_key;  // 16 ASCII characters
    std::string answer_key;     // 16 ASCII characters
    std::string iv;             // 16 ASCII characters
    // Non-empty when other users may read the file (the keys are still returned), or, on
    // Windows, when its access list cannot be read.
    std::u16string warning;

    ~DisplayKeys() {
        WipeText(challenge_key);
        WipeText(answer_key);
        WipeText(iv);
    }
};

// Where the key file is looked for, from the environment.
std::filesystem::path KeyFilePath();

// Reads and checks the key file without blocking: anything but a regular file is refused. A
// failure names the file, the line by its number and what is wrong, never a line's content.
Result<DisplayKeys> ReadKeyFile(const std::filesystem::path& path);
Result<DisplayKeys> ReadKeyFile();  // at KeyFilePath()

// The text of a key file holding keys (for tests and the virtual display, which make their own).
std::string KeyFileText(const DisplayKeys& keys);

}  // namespace zoptra

#include "core/KeyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "core/Accounts.h"
#include "core/SystemError.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

constexpr std::size_t kMaxKeyFileSize = std::size_t{64} * 1024;
// Key files written for earlier versions carry this line; nothing needs it, so it is skipped.
constexpr std::string_view kRetiredName = "firmware_key";

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::u16string InFile(const std::filesystem::path& path, std::string_view problem) {
    return u"Key file " + Utf8ToUtf16(path.string()) + u": " + Utf8ToUtf16(problem);
}

// The file's bytes, or the reason it cannot be had; also whether group/others may read it.
struct FileBytes {
    std::string bytes;
    bool readableByOthers = false;
    ~FileBytes() { WipeText(bytes); }
};

// Keys that another user could have put there are not the display's: a file of another user
// (root's aside, which an administrator may provide) or one that others may change is refused.
std::optional<std::string> UntrustedBecause(const struct stat& st) {
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return "belongs to " + UserName(st.st_uid) + ", not to this user";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return std::string("can be changed by other users; restrict it with chmod 600");
    return std::nullopt;
}

Result<FileBytes> ReadSmallFile(const std::filesystem::path& path) {
    // Without blocking: a FIFO or a device in the key file's place would otherwise hold the
    // open until someone writes to it. What is not a regular file is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return Result<FileBytes>::Fail(
            InFile(path, std::string("cannot be opened (") + SystemErrorText(errno) + ")"));
    }
    struct stat st {};
    FileBytes file;
    std::optional<std::string> problem;
    if (::fstat(fd, &st) != 0) {
        problem = std::string("cannot be examined (") + SystemErrorText(errno) + ")";
    } else if (!S_ISREG(st.st_mode)) {
        problem = "is not a regular file";
    } else if (auto untrusted = UntrustedBecause(st)) {
        problem = std::move(untrusted);
    } else {
        file.readableByOthers = (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
        // Room for the whole file at once: a string that grew would leave copies of the keys
        // in memory it gave back.
        file.bytes.reserve(kMaxKeyFileSize + 1);
        std::array<char, 4096> buffer;
        while (!problem) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                problem = std::string("cannot be read (") + SystemErrorText(errno) + ")";
            if (n <= 0)
                break;
            if (file.bytes.size() + static_cast<std::size_t>(n) > kMaxKeyFileSize + 1) {
                problem = "is larger than 64 KiB";
                break;
            }
            file.bytes.append(buffer.data(), static_cast<std::size_t>(n));
            if (file.bytes.size() > kMaxKeyFileSize)
                problem = "is larger than 64 KiB";
        }
        WipeBytes(buffer.data(), buffer.size());
    }
    ::close(fd);
    if (problem)
        return Result<FileBytes>::Fail(InFile(path, *problem));
    return Result<FileBytes>::Ok(std::move(file));
}

bool IsPrintableAscii(std::string_view value) {
    for (char c : value) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

struct KeySlot {
    std::string_view name;
    std::string DisplayKeys::*field;
};

constexpr std::array<KeySlot, 3> kSlots{{
    {"challenge_key", &DisplayKeys::challenge_key},
    {"answer_key", &DisplayKeys::answer_key},
    {"iv", &DisplayKeys::iv},
}};

std::optional<std::string> CheckValue(const KeySlot& slot, std::string_view value) {
    const std::string name(slot.name);
    if (!IsPrintableAscii(value))
        return name + " holds characters that are not printable ASCII";
    if (value.size() != kKeyLength) {
        return name + " must be 16 characters long (it has " + std::to_string(value.size()) + ")";
    }
    return std::nullopt;
}

Result<DisplayKeys> ParseKeys(const std::filesystem::path& path, std::string_view text) {
    DisplayKeys keys;
    std::array<std::size_t, kSlots.size()> seenOnLine{};  // 0: not seen
    std::size_t lineNo = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (Trimmed(line).empty() || Trimmed(line).front() == '#')
            continue;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return Result<DisplayKeys>::Fail(InFile(path, where + "expected name=value"));
        }
        const std::string_view name = Trimmed(line.substr(0, equals));
        const std::string_view value = line.substr(equals + 1);
        if (name == kRetiredName)
            continue;
        std::size_t slot = 0;
        while (slot < kSlots.size() && kSlots[slot].name != name)
            ++slot;
        if (slot == kSlots.size()) {
            // Not the name itself: a blank typed instead of "=" makes a key part of it.
            return Result<DisplayKeys>::Fail(
                InFile(path, where + "unknown name (expected challenge_key=, answer_key= or iv=)"));
        }
        if (seenOnLine[slot] != 0) {
            return Result<DisplayKeys>::Fail(InFile(path, where + std::string(name) + " repeated"));
        }
        if (auto problem = CheckValue(kSlots[slot], value)) {
            return Result<DisplayKeys>::Fail(InFile(path, where + *problem));
        }
        seenOnLine[slot] = lineNo;
        (keys.*kSlots[slot].field).assign(value);
    }
    for (std::size_t slot = 0; slot < kSlots.size(); ++slot) {
        if (seenOnLine[slot] == 0) {
            return Result<DisplayKeys>::Fail(
                InFile(path, "has no " + std::string(kSlots[slot].name) + "= line"));
        }
    }
    // With one key for both ways a display that merely echoes the challenge would pass.
    if (keys.challenge_key == keys.answer_key) {
        const std::size_t later = std::max(seenOnLine[0], seenOnLine[1]);
        return Result<DisplayKeys>::Fail(InFile(
            path, "line " + std::to_string(later) +
                      ": answer_key is the same as challenge_key; the two keys must differ"));
    }
    return Result<DisplayKeys>::Ok(std::move(keys));
}

}  // namespace

std::filesystem::path KeyFilePath() {
    if (auto explicitFile = EnvOrEmpty("ZOPTRA_KEY_FILE"); !explicitFile.empty()) {
        return explicitFile;
    }
    std::filesystem::path config = EnvOrEmpty("XDG_CONFIG_HOME");
    if (config.empty() || !config.is_absolute()) {
        config = std::filesystem::path(HomeFolder()) / ".config";
    }
    return config / "zoptra" / "display-keys.conf";
}

Result<DisplayKeys> ReadKeyFile(const std::filesystem::path& path) {
    auto file = ReadSmallFile(path);
    if (!file)
        return Result<DisplayKeys>::Fail(file.error());
    auto keys = ParseKeys(path, file->bytes);
    if (!keys)
        return keys;
    DisplayKeys result = std::move(keys).value();
    if (file->readableByOthers) {
        result.warning = InFile(path, "is readable by other users; restrict it with chmod 600");
    }
    return Result<DisplayKeys>::Ok(std::move(result));
}

Result<DisplayKeys> ReadKeyFile() {
    return ReadKeyFile(KeyFilePath());
}

std::string KeyFileText(const DisplayKeys& keys) {
    std::string text;
    text.reserve(128);
    for (const KeySlot& slot : kSlots) {
        text.append(slot.name);
        text.append("=");
        text.append(keys.*slot.field);
        text.append("\n");
    }
    return text;
}

}  // namespace zoptra

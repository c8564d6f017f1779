#include "core/KeyFile.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/KeyFileBytes.h"
#include "core/PathText.h"
#include "core/UserFolders.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

// Key files written for earlier versions carry this line; nothing needs it, so it is skipped.
constexpr std::string_view kRetiredName = "firmware_key";

std::u16string InFile(const std::filesystem::path& path, std::string_view problem) {
    return u"Key file " + PathToText(path) + u": " + Utf8ToUtf16(problem);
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
    if (std::filesystem::path explicitFile = EnvironmentPath("ZOPTRA_KEY_FILE");
        !explicitFile.empty()) {
        return explicitFile;
    }
    return ConfigFolder() / "display-keys.conf";
}

Result<DisplayKeys> ReadKeyFile(const std::filesystem::path& path) {
    auto file = ReadKeyFileBytes(path);
    if (!file)
        return Result<DisplayKeys>::Fail(InFile(path, Utf16ToUtf8(file.error())));
    auto keys = ParseKeys(path, file->bytes);
    if (!keys)
        return keys;
    DisplayKeys result = std::move(keys).value();
    if (!file->warning.empty()) {
        result.warning = InFile(path, file->warning);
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

// The key file on Windows: opened by its UTF-16 name and judged by its owner and its access list,
// as the Linux file is by its owner and mode bits. Keys that another user could have put there
// are refused; keys that other users may read are used, with a warning. Only the entries that
// grant are weighed: an entry that denies a right is not taken to take a grant back, so a file
// may be reported readable that a deny entry in fact keeps private, never the other way round.
#include <windows.h>
// windows.h first: these need its types.
#include <aclapi.h>
#include <sddl.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/KeyFileBytes.h"
#include "core/SystemError.h"
#include "core/Utf.h"
#include "core/WindowsHandle.h"

namespace zoptra {
namespace {

constexpr ACCESS_MASK kReadRights = FILE_READ_DATA | GENERIC_READ | GENERIC_ALL;
// Whoever may write the file, or its access list or owner, could put keys of his own there.
constexpr ACCESS_MASK kChangeRights =
    FILE_WRITE_DATA | FILE_APPEND_DATA | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

constexpr std::string_view kWhereToRestrict = "(the file's Properties, Security)";

// The account the process runs as.
std::vector<BYTE> ProcessUser() {
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw))
        return {};
    const WindowsHandle token(raw);
    DWORD size = 0;
    (void)::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !::GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size))
        return {};
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    std::vector<BYTE> copy(::GetLengthSid(sid));
    if (!::CopySid(static_cast<DWORD>(copy.size()), copy.data(), sid))
        return {};
    return copy;
}

// The user himself, and those who may change any file anyway (as root may on Linux): the
// system account and the administrators.
bool IsTrusted(PSID sid, const std::vector<BYTE>& user) {
    return (!user.empty() && ::EqualSid(sid, const_cast<BYTE*>(user.data()))) ||
           ::IsWellKnownSid(sid, WinLocalSystemSid) ||
           ::IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
}

// "Everyone", "BUILTIN\Users", "TILL\anna"; the SID's text when the system knows no name.
std::string AccountName(PSID sid) {
    std::array<wchar_t, 256> name{};
    std::array<wchar_t, 256> domain{};
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD domainLength = static_cast<DWORD>(domain.size());
    SID_NAME_USE use{};
    if (::LookupAccountSidW(nullptr, sid, name.data(), &nameLength, domain.data(), &domainLength,
                            &use)) {
        std::u16string text;
        if (domainLength > 0) {
            text.assign(domain.begin(), domain.begin() + domainLength);
            text += u'\\';
        }
        text.append(name.begin(), name.begin() + nameLength);
        return Utf16ToUtf8(text);
    }
    LPWSTR sidText = nullptr;
    std::string text = "an unknown account";
    if (::ConvertSidToStringSidW(sid, &sidText)) {
        const std::wstring wide(sidText);
        text = Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
        ::LocalFree(sidText);
    }
    return text;
}

void AddName(std::string& list, const std::string& name) {
    if (list.find(name) != std::string::npos)
        return;
    list += (list.empty() ? "" : ", ") + name;
}

struct Judgement {
    std::optional<std::string> refusal;
    std::string warning;
};

Judgement JudgeSecurity(HANDLE file) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD error = ::GetSecurityInfo(file, SE_FILE_OBJECT,
                                          OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                          &owner, nullptr, &dacl, nullptr, &descriptor);
    const std::unique_ptr<void, decltype(&::LocalFree)> held(descriptor, &::LocalFree);
    Judgement judgement;
    if (error != ERROR_SUCCESS) {
        judgement.warning = "has an access list that cannot be read (" + WindowsErrorText(error) +
                            "): whether other users may read it is not known";
        return judgement;
    }
    const std::vector<BYTE> user = ProcessUser();
    if (owner != nullptr && !IsTrusted(owner, user)) {
        judgement.refusal = "belongs to " + AccountName(owner) + ", not to this user";
        return judgement;
    }
    if (dacl == nullptr) {
        judgement.refusal =
            "can be changed by every user (it has no access list); let only this "
            "user change it " +
            std::string(kWhereToRestrict);
        return judgement;
    }
    std::string changers;
    std::string readers;
    for (DWORD index = 0; index < dacl->AceCount; ++index) {
        void* entry = nullptr;
        if (!::GetAce(dacl, index, &entry))
            continue;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // Entries only for what is created inside do not apply to the file itself.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE))
            continue;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        const PSID sid = &allowed->SidStart;
        // OWNER RIGHTS stands for the owner, who is trusted by now.
        if (IsTrusted(sid, user) || ::IsWellKnownSid(sid, WinCreatorOwnerRightsSid))
            continue;
        if (allowed->Mask & kChangeRights)
            AddName(changers, AccountName(sid));
        else if (allowed->Mask & kReadRights)
            AddName(readers, AccountName(sid));
    }
    if (!changers.empty()) {
        judgement.refusal = "can be changed by " + changers + "; let only this user change it " +
                            std::string(kWhereToRestrict);
    } else if (!readers.empty()) {
        judgement.warning = "is readable by " + readers + "; let only this user read it " +
                            std::string(kWhereToRestrict);
    }
    return judgement;
}

Result<KeyFileBytes> KeyFileRefused(const std::string& reason) {
    return Result<KeyFileBytes>::Fail(Utf8ToUtf16(reason));
}

Result<KeyFileBytes> KeyFileRefusedBy(const char* what, DWORD error) {
    return KeyFileRefused(std::string(what) + " (" + WindowsErrorText(error) + ")");
}

}  // namespace

Result<KeyFileBytes> ReadKeyFileBytes(const std::filesystem::path& path) {
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder open too, so that it is refused for what it is;
    // a pipe, a console or NUL opens without waiting and is refused by its type.
    const WindowsHandle file(::CreateFileW(path.c_str(), GENERIC_READ | READ_CONTROL,
                                           FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                           FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.Valid())
        return KeyFileRefusedBy("cannot be opened", ::GetLastError());
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK)
        return KeyFileRefused("is not a regular file");
    if (!::GetFileInformationByHandle(file.Get(), &info))
        return KeyFileRefusedBy("cannot be examined", ::GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return KeyFileRefused("is not a regular file");
    Judgement judgement = JudgeSecurity(file.Get());
    if (judgement.refusal)
        return KeyFileRefused(*judgement.refusal);
    KeyFileBytes result;
    result.warning = std::move(judgement.warning);
    // Room for the whole file at once: a string that grew would leave copies of the keys in
    // memory it gave back.
    result.bytes.reserve(kMaxKeyFileSize + 1);
    std::array<char, 4096> buffer;
    std::optional<std::string> problem;
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &n,
                        nullptr)) {
            problem = "cannot be read (" + WindowsErrorText(::GetLastError()) + ")";
            break;
        }
        if (n == 0)
            break;
        if (result.bytes.size() + n > kMaxKeyFileSize) {
            problem = "is larger than 64 KiB";
            break;
        }
        result.bytes.append(buffer.data(), n);
    }
    WipeBytes(buffer.data(), buffer.size());
    if (problem)
        return KeyFileRefused(*problem);
    return Result<KeyFileBytes>::Ok(std::move(result));
}

}  // namespace zoptra

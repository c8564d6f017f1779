// The key file on Windows (Windows build, under wine): found in %APPDATA%\Zoptra, read by its
// UTF-16 name, and judged by its owner and access list as the Linux file is by its mode bits.
#include <windows.h>
// windows.h first: these need its types.
#include <sddl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "UnderWine.h"
#include "core/KeyFile.h"
#include "core/UserFolders.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

using testing_support::TempDir;
using testing_support::UnderWine;

const char kKeys[] =
    "challenge_key=0123456789ABCDEF\nanswer_key=FEDCBA9876543210\niv=abcdefghijklmnop\n";

// The SID of the user the test runs as, in the SDDL form (S-1-5-21-...).
std::wstring ThisUser() {
    HANDLE token = nullptr;
    EXPECT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token));
    std::vector<BYTE> buffer(256);
    DWORD size = 0;
    EXPECT_TRUE(::GetTokenInformation(token, TokenUser, buffer.data(),
                                      static_cast<DWORD>(buffer.size()), &size));
    ::CloseHandle(token);
    LPWSTR text = nullptr;
    EXPECT_TRUE(
        ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text));
    std::wstring sid(text);
    ::LocalFree(text);
    return sid;
}

// Gives file exactly the access list of the SDDL text (protected: nothing inherited).
void SetAccessList(const std::filesystem::path& file, const std::wstring& sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
        sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr));
    const BOOL set = ::SetFileSecurityW(file.c_str(), DACL_SECURITY_INFORMATION, descriptor);
    ::LocalFree(descriptor);
    ASSERT_TRUE(set) << ::GetLastError();
}

std::filesystem::path WriteKeys(const TempDir& dir, const std::wstring& name) {
    const std::filesystem::path file = dir.path() / name;
    std::ofstream(file, std::ios::binary) << kKeys;
    return file;
}

TEST(KeyFileWindows, LivesInAppDataZoptraUnlessTheEnvironmentNamesOne) {
    TempDir dir;
    // A profile folder beyond ASCII, as a user named in Chinese or with accents has.
    const std::filesystem::path roaming = dir.path() / L"Zhāng 张三" / L"Roaming";
    const std::filesystem::path local = dir.path() / L"Zhāng 张三" / L"Local";
    EnvironmentChanges env;
    env.Set("ZOPTRA_KEY_FILE", nullptr);
    env.Set("APPDATA", "");
    env.Set("LOCALAPPDATA", "");
    ASSERT_EQ(::_wputenv_s(L"APPDATA", roaming.c_str()), 0);
    ASSERT_EQ(::_wputenv_s(L"LOCALAPPDATA", local.c_str()), 0);
    EXPECT_EQ(KeyFilePath(), roaming / L"Zoptra" / L"display-keys.conf");
    EXPECT_EQ(StateFolder(), local / L"Zoptra");

    std::filesystem::create_directories(roaming / L"Zoptra");
    std::ofstream(roaming / L"Zoptra" / L"display-keys.conf", std::ios::binary) << kKeys;
    const Result<DisplayKeys> keys = ReadKeyFile();
    ASSERT_TRUE(keys.ok()) << Utf16ToUtf8(keys.error());
    EXPECT_EQ(keys->answer_key, "FEDCBA9876543210");

    const std::filesystem::path named = dir.path() / L"clés ключи.conf";
    ASSERT_EQ(::_wputenv_s(L"ZOPTRA_KEY_FILE", named.c_str()), 0);
    EXPECT_EQ(KeyFilePath(), named);
    const Result<DisplayKeys> missing = ReadKeyFile();
    ASSERT_FALSE(missing.ok());
    // The name in the error is the file's own, letters and all.
    EXPECT_NE(missing.error().find(named.u16string()), std::u16string::npos)
        << Utf16ToUtf8(missing.error());

    // A relative or empty variable is not a place: the shell's known folder stands in.
    env.Set("ZOPTRA_KEY_FILE", nullptr);
    env.Set("APPDATA", "relative\\folder");
    EXPECT_TRUE(KeyFilePath().is_absolute()) << KeyFilePath().string();
}

// Who else the access list lets in, and what the key file's check makes of it.
TEST(KeyFileWindows, WhoElseMayReadOrChangeItIsToldOrRefused) {
    const std::wstring me = L"(A;;FA;;;" + ThisUser() + L")";
    struct Case {
        const char* name;
        std::wstring entries;  // besides the user's own full access
        std::string refusal;   // empty: the keys are read
        std::string warning;   // empty: none
        // wine keeps a file's access list as its Unix mode bits: the owner's entry and
        // Everyone's (the bits of others) survive, entries for other groups are dropped.
        bool windowsOnly = false;
    };
    const std::vector<Case> cases = {
        {"the user alone", L"", "", ""},
        {"the system and administrators too", L"(A;;FA;;;SY)(A;;FA;;;BA)", "", ""},
        {"Everyone may read", L"(A;;FR;;;WD)", "", "is readable by Everyone"},
        {"Users may read", L"(A;;FR;;;BU)", "", "Users", true},
        {"Everyone may write", L"(A;;FW;;;WD)", "can be changed by Everyone", ""},
        {"Authenticated users may do anything", L"(A;;FA;;;AU)", "can be changed by", "", true},
        {"only for files created inside", L"(A;OICIIO;FA;;;WD)", "", ""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.windowsOnly && UnderWine()) {
            std::printf(
                "wine drops the entry of \"%s\" (it keeps modes, not groups): on Windows only\n",
                c.name);
            continue;
        }
        const std::filesystem::path file = WriteKeys(dir, L"keys.conf");
        SetAccessList(file, L"D:P" + me + c.entries);
        const Result<DisplayKeys> keys = ReadKeyFile(file);
        if (!c.refusal.empty()) {
            ASSERT_FALSE(keys.ok());
            EXPECT_NE(Utf16ToUtf8(keys.error()).find(c.refusal), std::string::npos)
                << Utf16ToUtf8(keys.error());
            EXPECT_NE(keys.error().find(u"Key file " + file.u16string()), std::u16string::npos);
        } else {
            ASSERT_TRUE(keys.ok()) << Utf16ToUtf8(keys.error());
            EXPECT_EQ(keys->challenge_key, "0123456789ABCDEF");
            if (c.warning.empty()) {
                EXPECT_TRUE(keys->warning.empty()) << Utf16ToUtf8(keys->warning);
            } else {
                EXPECT_NE(Utf16ToUtf8(keys->warning).find(c.warning), std::string::npos)
                    << Utf16ToUtf8(keys->warning);
            }
        }
        SetAccessList(file, L"D:P" + me);
        std::filesystem::remove(file);
    }
}

TEST(KeyFileWindows, WhatIsNoRegularFileIsRefused) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / L"folder");
    for (const std::filesystem::path& path :
         {dir.path() / L"folder", std::filesystem::path(L"NUL")}) {
        const Result<DisplayKeys> keys = ReadKeyFile(path);
        ASSERT_FALSE(keys.ok()) << path.string();
        EXPECT_NE(Utf16ToUtf8(keys.error()).find("is not a regular file"), std::string::npos)
            << Utf16ToUtf8(keys.error());
    }
}

}  // namespace
}  // namespace zoptra

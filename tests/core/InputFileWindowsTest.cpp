// Input files as Windows has them (Windows build, under wine): the same refusals with the same
// words as on Linux, a device such as NUL in place of a FIFO, names beyond ASCII.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "core/InputFile.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

using testing_support::TempDir;

TEST(InputFileWindows, RefusesWhatNoCommandCanUseAndSaysWhy) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / L"folder");
    dir.Write("empty", "");
    dir.Write("big", std::string(1025, 'x'));
    dir.Write("file", "x");
    struct Case {
        std::filesystem::path path;
        std::size_t limit;
        std::string reason;  // empty: read
        EmptyFile empty = EmptyFile::Refused;
    };
    const std::vector<Case> cases = {
        {dir.path() / L"missing", 1024, "no such file"},
        {dir.path() / L"no folder" / L"file", 1024, "no such file"},
        {dir.path() / L"folder", 1024, "is a directory"},
        {L"NUL", 1024, "is not a regular file"},
        {L"NUL", 1024, "is not a regular file", EmptyFile::Allowed},
        {dir.path() / L"empty", 1024, "is empty"},
        {dir.path() / L"empty", 1024, "", EmptyFile::Allowed},
        {dir.path() / L"big", 1024, "is larger than 1 KiB"},
        {dir.path() / L"big", 2 * 1024 * 1024, ""},
        {dir.path() / L"big", 1000, "is larger than 1000 bytes"},
    };
    for (const Case& c : cases) {
        const auto read = ReadInputFile(c.path, c.limit, c.empty);
        EXPECT_EQ(read.ok(), c.reason.empty()) << Utf16ToUtf8(c.path.u16string());
        if (!read.ok()) {
            EXPECT_EQ(Utf16ToUtf8(read.error()), c.reason) << Utf16ToUtf8(c.path.u16string());
        }
    }
}

TEST(InputFileWindows, ReadsANameBeyondAsciiWithEveryByte) {
    TempDir dir;
    const std::filesystem::path name = dir.path() / std::u16string(u"Logo caf\u00e9 \u5e97.png");
    const std::string bytes("\x89PNG\r\n\x1a\n\0\xff", 10);
    {
        std::FILE* out = ::_wfopen(name.c_str(), L"wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    const auto read = ReadInputFile(name, 1024);
    ASSERT_TRUE(read.ok()) << Utf16ToUtf8(read.error());
    EXPECT_EQ(*read, bytes);
}

}  // namespace
}  // namespace zoptra

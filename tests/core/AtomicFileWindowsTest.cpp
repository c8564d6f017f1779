// The atomic write as Windows has it (Windows build, under wine): names with letters beyond
// ASCII and blanks reach Win32 whole, an old file is replaced or left whole, a device takes the
// bytes as they come.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/AtomicFile.h"
#include "tests/core/TempDir.h"

namespace zoptra {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::TempDir;

std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    return names;
}

struct NameCase {
    const char* name;
    const char16_t* file;
};

class AtomicFileWindowsNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(AtomicFileWindowsNames, CreatesAndReplacesWithExactBytesAndNothingBeside) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const fs::path file = dir.path() / fs::path(std::u16string(GetParam().file));
    const std::string first("line one\r\n\0\xff", 13);
    ASSERT_TRUE(WriteFileAtomically(file, first).ok());
    EXPECT_EQ(ReadAll(file), first);
    // The bytes go as they are: no line end is changed on the way.
    ASSERT_TRUE(WriteFileAtomically(file, "second\n").ok());
    EXPECT_EQ(ReadAll(file), "second\n");
    EXPECT_EQ(Entries(dir.path()), std::vector<fs::path>{file.filename()});
}

INSTANTIATE_TEST_SUITE_P(
    Names, AtomicFileWindowsNames,
    ::testing::Values(NameCase{"Ascii", u"settings.json"},
                      NameCase{"BlanksAndAccents", u"R\u00e9glages caf\u00e9 \u00fc.json"},
                      NameCase{"Chinese", u"\u663e\u793a\u5c4f\u8bbe\u7f6e.json"},
                      NameCase{"BeyondTheBasicPlane", u"till \U0001F600.json"}),
    [](const ::testing::TestParamInfo<NameCase>& c) { return std::string(c.param.name); });

TEST(AtomicFileWindows, AFailedWriteNamesTheFileAndLeavesNothing) {
    TempDir dir;
    const fs::path file = dir.path() / L"missing folder" / L"settings.json";
    const Status written = WriteFileAtomically(file, "bytes");
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().find(u"Cannot write "), std::u16string::npos) << "text";
    EXPECT_NE(written.error().find(u"settings.json"), std::u16string::npos);
    EXPECT_TRUE(Entries(dir.path()).empty());
}

TEST(AtomicFileWindows, AFolderIsRefusedAndStays) {
    TempDir dir;
    const fs::path folder = dir.path() / L"a folder";
    fs::create_directory(folder);
    const Status written = WriteFileAtomically(folder, "bytes");
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().find(u"is a folder"), std::u16string::npos);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(ReplaceFileAtomically(folder, "bytes").ok());
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST(AtomicFileWindows, TheNullDeviceTakesTheBytesAndNoFileAppears) {
    TempDir dir;
    ASSERT_TRUE(fs::exists(dir.path()));
    ::SetCurrentDirectoryW(dir.path().c_str());
    EXPECT_TRUE(WriteFileAtomically(L"NUL", "bytes").ok());
    EXPECT_TRUE(Entries(dir.path()).empty());
    ::SetCurrentDirectoryW(fs::temp_directory_path().c_str());
}

}  // namespace
}  // namespace zoptra

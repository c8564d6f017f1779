// Settings records for "apply" and "get-settings": a file read over the defaults.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/cli/CliSettings.h"
#include "core/SettingsJson.h"
#include "core/Utf.h"

namespace zoptra::cli {
namespace {

using namespace std::string_literals;

TDisplayInfo Defaults() {
    TDisplayInfo info;
    EXPECT_TRUE(ReadSettingsJson(GetDefaultSettingsJson(), info).ok());
    DeriveReadFields(info);
    return info;
}

TEST(SettingsRecordOf, ReadsOverTheDefaults) {
    const Result<TDisplayInfo> record =
        SettingsRecordOf(u"{\"line_mode\": 2, \"tp_font_rgb\": 31}");
    ASSERT_TRUE(record.ok()) << Utf16ToUtf8(record.error());
    TDisplayInfo expected = Defaults();
    expected.line_mode = 2;
    expected.tp_font_rgb_565 = 31;
    DeriveReadFields(expected);
    EXPECT_EQ(*record, expected);
}

TEST(SettingsRecordOf, RefusesATextThatDoesNotParse) {
    const Result<TDisplayInfo> record = SettingsRecordOf(u"{\"line_mode\": ");
    ASSERT_FALSE(record.ok());
    EXPECT_EQ(record.error(), u"Parsing failed!");
}

class SettingsFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("cli-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path folder;
};

TEST_F(SettingsFiles, AFileIsReadWhole) {
    const std::string bytes = "{\r\n    \"wel_mess1\": \"\xE9\"\r\n}"s;
    const Result<std::string> read = ReadSettingsFileBytes(Write("a.ini", bytes));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, bytes);
}

TEST_F(SettingsFiles, MissingEmptyAndFolderAreRefusedByName) {
    for (const auto& path : {folder / "missing.ini", Write("empty.ini", ""), folder}) {
        const Result<std::string> read = ReadSettingsFileBytes(path);
        ASSERT_FALSE(read.ok()) << path;
        const std::string error = Utf16ToUtf8(read.error());
        EXPECT_NE(error.find(path.filename().string()), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace zoptra::cli

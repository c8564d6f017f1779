// Settings records for "apply" and "get-settings": a file read over the defaults, and the form
// the window gives a record back in after showing it (what All Download then sends).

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

TEST(AsGathered, PadsTheTextsToTheirFields) {
    TDisplayInfo info = Defaults();
    info.Expand_Char_No = 0;  // CP437
    info.wel_mess1 = "ABC";
    info.wel_mess2 = "";
    info.main_str = "HELLO";
    const TDisplayInfo out = AsGathered(info);
    EXPECT_EQ(out.wel_mess1, "ABC" + std::string(17, ' '));
    EXPECT_EQ(out.wel_mess2, std::string(60, ' '));
    EXPECT_EQ(out.main_str, "HELLO" + std::string(75, ' '));
}

TEST(AsGathered, KeepsTheBytesOfTheSelectedCodePage) {
    TDisplayInfo info = Defaults();
    info.Expand_Char_No = 17;          // CP866
    info.wel_mess1 = "\x8F\xE0\xA8"s;  // three Cyrillic letters in CP866
    info.main_str = std::string(20, 'x') + "\x8F"s;
    const TDisplayInfo out = AsGathered(info);
    EXPECT_EQ(out.wel_mess1, "\x8F\xE0\xA8"s + std::string(17, ' '));
    EXPECT_EQ(out.main_str, std::string(20, 'x') + "\x8F"s + std::string(59, ' '));
}

TEST(AsGathered, LeavesFullTextsAsTheyAre) {
    TDisplayInfo info = Defaults();
    info.wel_mess1 = std::string(20, 'W');
    info.main_str = std::string(80, 'M');
    const TDisplayInfo out = AsGathered(info);
    EXPECT_EQ(out.wel_mess1, std::string(20, 'W'));
    EXPECT_EQ(out.main_str, std::string(80, 'M'));
}

struct NumberCase {
    const char* name;
    void (*set)(TDisplayInfo&);
    void (*check)(const TDisplayInfo&);
};

class GatheredNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(GatheredNumbers, ComeBackAsTheControlsGiveThem) {
    TDisplayInfo info = Defaults();
    GetParam().set(info);
    GetParam().check(AsGathered(info));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GatheredNumbers,
    ::testing::Values(
        NumberCase{"Temp2GatherFlags", [](TDisplayInfo& i) { i.temp2 = 0x09; },
                   [](const TDisplayInfo& o) { EXPECT_EQ(o.temp2, 0x05); }},
        NumberCase{"Temp1IsCleared", [](TDisplayInfo& i) { i.temp1 = 7; },
                   [](const TDisplayInfo& o) { EXPECT_EQ(o.temp1, 0); }},
        NumberCase{"UnknownBaudRate", [](TDisplayInfo& i) { i.Baud_Rate = 9; },
                   [](const TDisplayInfo& o) { EXPECT_EQ(o.Baud_Rate, 255); }},
        NumberCase{"KnownBaudRate", [](TDisplayInfo& i) { i.Baud_Rate = 3; },
                   [](const TDisplayInfo& o) { EXPECT_EQ(o.Baud_Rate, 3); }},
        NumberCase{"BrightnessStepGivesItsBackLight",
                   [](TDisplayInfo& i) {
                       i.back_light_set = 2;
                       i.back_light = 1;
                   },
                   [](const TDisplayInfo& o) {
                       EXPECT_EQ(o.back_light_set, 2);
                       EXPECT_EQ(o.back_light, 5);
                   }},
        NumberCase{"BrightnessOutOfRange", [](TDisplayInfo& i) { i.back_light_set = 7; },
                   [](const TDisplayInfo& o) { EXPECT_EQ(o.back_light_set, 0); }},
        NumberCase{"LineModeOtherThanFour", [](TDisplayInfo& i) { i.line_mode = 0; },
                   [](const TDisplayInfo& o) { EXPECT_EQ(o.line_mode, 1); }},
        NumberCase{"HeaderModeOtherThanPicture", [](TDisplayInfo& i) { i.tp_mode = 3; },
                   [](const TDisplayInfo& o) { EXPECT_EQ(o.tp_mode, 0x0A); }},
        NumberCase{"HeaderPicture", [](TDisplayInfo& i) { i.tp_mode = 9; },
                   [](const TDisplayInfo& o) { EXPECT_EQ(o.tp_mode, 0x09); }},
        NumberCase{"ShowOnlyOfTenSlots", [](TDisplayInfo& i) { i.pic_reg = 0xFFFF; },
                   [](const TDisplayInfo& o) { EXPECT_EQ(o.pic_reg, 0x03FF); }},
        NumberCase{"StandbyAtMost120", [](TDisplayInfo& i) { i.into_lun_bo = 200; },
                   [](const TDisplayInfo& o) { EXPECT_EQ(o.into_lun_bo, 120); }},
        NumberCase{"IntervalAtLeastOne", [](TDisplayInfo& i) { i.lun_time = 0; },
                   [](const TDisplayInfo& o) { EXPECT_EQ(o.lun_time, 1); }},
        NumberCase{"IntervalAtMostTen", [](TDisplayInfo& i) { i.lun_time = 30; },
                   [](const TDisplayInfo& o) { EXPECT_EQ(o.lun_time, 10); }},
        NumberCase{"Colour565FollowsThe888Colour",
                   [](TDisplayInfo& i) {
                       i.tp_font_rgb_888 = 0x0000FF;  // red
                       i.tp_font_rgb_565 = 0;
                   },
                   [](const TDisplayInfo& o) { EXPECT_EQ(o.tp_font_rgb_565, 0xF800); }}),
    [](const auto& param) { return std::string(param.param.name); });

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

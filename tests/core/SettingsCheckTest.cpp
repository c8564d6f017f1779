// The members of a settings text that the display cannot take as they stand: control
// characters and over-long texts, numbers outside their setting's range, judged as written.

#include "core/SettingsCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/SettingsForm.h"
#include "core/SettingsJson.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

struct Checked {
    TDisplayInfo info;
    std::vector<SettingsProblem> problems;
};

Checked Check(const std::u16string& json) {
    Checked checked;
    EXPECT_TRUE(ReadSettingsJson(GetDefaultSettingsJson(), checked.info).ok());
    const SettingsReadResult read = ReadSettingsJson(json, checked.info);
    EXPECT_TRUE(read.ok()) << Utf16ToUtf8(read.errText);
    checked.problems = CheckSettingsMembers(checked.info, read);
    return checked;
}

struct ProblemCase {
    const char* name;
    std::u16string json;
    SettingsProblemKind kind;
    std::string_view member;
    std::int64_t value;
    std::size_t position;  // control characters only
    SettingsRange range;   // out of range and too long
    std::int64_t stored;   // out of range only
};

using K = SettingsProblemKind;

class ProblemOfAMember : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(ProblemOfAMember, IsNamedWithItsValueAndWhereItIs) {
    const ProblemCase& c = GetParam();
    const Checked checked = Check(c.json);
    ASSERT_EQ(checked.problems.size(), 1u);
    const SettingsProblem& p = checked.problems[0];
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.member, c.member);
    EXPECT_EQ(p.value, c.value);
    EXPECT_EQ(p.position, c.position);
    if (c.kind != K::ControlCharacter) {
        EXPECT_EQ(p.range.low, c.range.low);
        EXPECT_EQ(p.range.high, c.range.high);
    }
    if (c.kind == K::OutOfRange) {
        EXPECT_EQ(p.stored, c.stored);
    }
    EXPECT_NE(p.text.find(Utf8ToUtf16(c.member)), std::u16string::npos) << Utf16ToUtf8(p.text);
}

std::u16string Repeated(std::u16string_view piece, int times) {
    std::u16string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProblemOfAMember,
    ::testing::Values(
        // The welcome line that reset a display: NUL ends the command, 02 07 15 follows.
        ProblemCase{"WelcomeLineWithACommand",
                    u"{\"wel_mess1\": \"AB\\u0000\\u0002\\u0007\\u0015''\"}",
                    K::ControlCharacter,
                    "wel_mess1",
                    0x00,
                    3,
                    {},
                    0},
        ProblemCase{"Delete",
                    u"{\"wel_mess2\": \"abcd\\u007f\"}",
                    K::ControlCharacter,
                    "wel_mess2",
                    0x7F,
                    5,
                    {},
                    0},
        ProblemCase{"EscapeInTheMainText",
                    u"{\"main_str\": \"ab\\u001b[2J\"}",
                    K::ControlCharacter,
                    "main_str",
                    0x1B,
                    3,
                    {},
                    0},
        ProblemCase{"LineFeed",
                    u"{\"wel_mess1\": \"\\n\"}",
                    K::ControlCharacter,
                    "wel_mess1",
                    0x0A,
                    1,
                    {},
                    0},
        ProblemCase{"WelcomeLine1OneTooLong",
                    u"{\"wel_mess1\": \"" + Repeated(u"x", 21) + u"\"}",
                    K::TooLong,
                    "wel_mess1",
                    21,
                    0,
                    {0, 20},
                    0},
        ProblemCase{"WelcomeLineOf5000",
                    u"{\"wel_mess1\": \"" + Repeated(u"x", 5000) + u"\"}",
                    K::TooLong,
                    "wel_mess1",
                    5000,
                    0,
                    {0, 20},
                    0},
        ProblemCase{"WelcomeLine2",
                    u"{\"wel_mess2\": \"" + Repeated(u"x", 61) + u"\"}",
                    K::TooLong,
                    "wel_mess2",
                    61,
                    0,
                    {0, 60},
                    0},
        ProblemCase{"MainText",
                    u"{\"main_str\": \"" + Repeated(u"x", 81) + u"\"}",
                    K::TooLong,
                    "main_str",
                    81,
                    0,
                    {0, 80},
                    0},
        // 21 characters of code page 936 (Expand_Char_No 25), two bytes each.
        ProblemCase{
            "DoubleByteCharacters",
            u"{\"Expand_Char_No\": 25, \"wel_mess1\": \"" + Repeated(u"\u00C4\u00E3", 21) + u"\"}",
            K::TooLong,
            "wel_mess1",
            21,
            0,
            {0, 20},
            0},
        ProblemCase{"ColourAbove16Bits",
                    u"{\"font_Foreground_color\": 70000}",
                    K::OutOfRange,
                    "font_Foreground_color",
                    70000,
                    0,
                    {0, 65535},
                    70000},
        ProblemCase{"NegativeColour",
                    u"{\"tp_back_rgb\": -1}",
                    K::OutOfRange,
                    "tp_back_rgb",
                    -1,
                    0,
                    {0, 65535},
                    -1},
        ProblemCase{"ByteAbove8Bits",
                    u"{\"Char_No\": 70000}",
                    K::OutOfRange,
                    "Char_No",
                    70000,
                    0,
                    {0, 255},
                    112},
        ProblemCase{
            "NegativeByte", u"{\"Comm_No\": -1}", K::OutOfRange, "Comm_No", -1, 0, {0, 255}, 255},
        ProblemCase{"BacklightCode",
                    u"{\"back_light\": 99}",
                    K::OutOfRange,
                    "back_light",
                    99,
                    0,
                    {1, 6},
                    99},
        ProblemCase{
            "BacklightZero", u"{\"back_light\": 0}", K::OutOfRange, "back_light", 0, 0, {1, 6}, 0},
        ProblemCase{"PictureShowBeyondSlot85",
                    u"{\"pic_reg\": 1024}",
                    K::OutOfRange,
                    "pic_reg",
                    1024,
                    0,
                    {0, 1023},
                    1024},
        ProblemCase{"PictureShowAbove16Bits",
                    u"{\"pic_reg\": 70000}",
                    K::OutOfRange,
                    "pic_reg",
                    70000,
                    0,
                    {0, 1023},
                    4464},
        ProblemCase{
            "SpeedCode", u"{\"Baud_Rate\": 5}", K::OutOfRange, "Baud_Rate", 5, 0, {0, 4}, 5},
        ProblemCase{"LineMode", u"{\"line_mode\": 0}", K::OutOfRange, "line_mode", 0, 0, {1, 2}, 0},
        ProblemCase{"HeaderMode", u"{\"tp_mode\": 3}", K::OutOfRange, "tp_mode", 3, 0, {9, 10}, 3},
        ProblemCase{"StandbyTime",
                    u"{\"into_lun_bo\": 121}",
                    K::OutOfRange,
                    "into_lun_bo",
                    121,
                    0,
                    {0, 120},
                    121},
        ProblemCase{
            "IntervalZero", u"{\"lun_time\": 0}", K::OutOfRange, "lun_time", 0, 0, {1, 10}, 0},
        ProblemCase{"IntervalWrappedIntoRange",
                    u"{\"lun_time\": 261}",
                    K::OutOfRange,
                    "lun_time",
                    261,
                    0,
                    {1, 10},
                    5},
        ProblemCase{"WrittenWithAnExponent",
                    u"{\"back_light\": 2e2}",
                    K::OutOfRange,
                    "back_light",
                    200,
                    0,
                    {1, 6},
                    200},
        ProblemCase{"Beyond64Bits",
                    u"{\"temp1\": 18446744073709551615}",
                    K::OutOfRange,
                    "temp1",
                    INT64_MAX,
                    0,
                    {0, 255},
                    255},
        // The value that counts is the last one the text gives.
        ProblemCase{"LaterDuplicateCounts",
                    u"{\"back_light\": 5, \"back_light\": 99}",
                    K::OutOfRange,
                    "back_light",
                    99,
                    0,
                    {1, 6},
                    99}),
    [](const auto& test) { return std::string(test.param.name); });

struct FineCase {
    const char* name;
    std::u16string json;
};

class FineMembers : public ::testing::TestWithParam<FineCase> {};

TEST_P(FineMembers, HaveNoProblem) {
    const Checked checked = Check(GetParam().json);
    for (const SettingsProblem& p : checked.problems) {
        ADD_FAILURE() << Utf16ToUtf8(p.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FineMembers,
    ::testing::Values(
        FineCase{"Defaults", GetDefaultSettingsJson()},
        FineCase{"FullFields", u"{\"wel_mess1\": \"" + Repeated(u"x", 20) +
                                   u"\", \"wel_mess2\": \"" + Repeated(u"y", 60) +
                                   u"\", \"main_str\": \"" + Repeated(u"z", 80) + u"\"}"},
        FineCase{"EmptyTexts", u"{\"wel_mess1\": \"\", \"main_str\": \"\"}"},
        FineCase{"HighBytesOfACodePage", u"{\"wel_mess1\": \"\u00C7\u00FC\u00E9\u00A0\u00FF\"}"},
        FineCase{"TwentyDoubleByteCharacters", u"{\"Expand_Char_No\": 25, \"wel_mess1\": \"" +
                                                   Repeated(u"\u00C4\u00E3", 20) + u"\"}"},
        FineCase{"EdgesOfTheRanges",
                 u"{\"Baud_Rate\": 4, \"back_light\": 1, \"pic_reg\": 1023, \"line_mode\": 2, "
                 u"\"tp_mode\": 9, \"into_lun_bo\": 120, \"lun_time\": 10, \"bm_back_rgb\": "
                 u"65535, \"Char_No\": 255, \"temp2\": 0}"},
        FineCase{"EarlierDuplicateOverridden", u"{\"back_light\": 99, \"back_light\": 5}"},
        FineCase{"WholeNumberWithAFraction", u"{\"lun_time\": 2.0}"},
        // A number in a text member is its text.
        FineCase{"NumberAsText", u"{\"wel_mess1\": 12345}"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SettingsCheck, NamesEveryProblemInTheOrderOfTheText) {
    const Checked checked =
        Check(u"{\"lun_time\": 0, \"wel_mess1\": \"a\\u0002\", \"tp_back_rgb\": -1}");
    ASSERT_EQ(checked.problems.size(), 3u);
    EXPECT_EQ(checked.problems[0].member, "lun_time");
    EXPECT_EQ(checked.problems[1].member, "wel_mess1");
    EXPECT_EQ(checked.problems[2].member, "tp_back_rgb");
    EXPECT_EQ(Utf16ToUtf8(checked.problems[0].text), "lun_time is 0, out of its range 1 to 10");
    EXPECT_EQ(Utf16ToUtf8(checked.problems[1].text),
              "wel_mess1 holds the control character 0x02 at position 2 (the display would take "
              "it as a command)");
}

TEST(SettingsCheck, OnlyTheMembersOfTheTextAreJudged) {
    // The record holds an over-long text from elsewhere; the text read does not touch it.
    TDisplayInfo info;
    info.wel_mess1 = std::string(30, 'x');
    info.lun_time = 0;
    const SettingsReadResult read = ReadSettingsJson(u"{\"tp_mode\": 9}", info);
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(CheckSettingsMembers(info, read).empty());
}

// A settings file saved from any record the window can hold passes the check, so a file that
// get-settings wrote always applies back.
TEST(SettingsCheck, AFileSavedFromTheWindowsFormHasNoProblem) {
    const std::u16string sources[] = {
        GetDefaultSettingsJson(),
        u"{\"back_light\": 0, \"lun_time\": 0, \"into_lun_bo\": 250, \"pic_reg\": 65535, "
        u"\"line_mode\": 0, \"tp_mode\": 3, \"Comm_No\": 14, \"Char_No\": 255}",
        u"{\"back_light\": 2, \"tp_font_rgb\": 131071, \"Expand_Char_No\": 25, \"wel_mess1\": "
        u"\"\u00C4\u00E3\u00C4\u00E3\", \"main_str\": \"\"}",
        u"{\"Expand_Char_No\": 99, \"wel_mess2\": \"\u00FF\u00FE\u0080\"}",
    };
    for (const std::u16string& source : sources) {
        TDisplayInfo held;
        ASSERT_TRUE(ReadSettingsJson(GetDefaultSettingsJson(), held).ok());
        ASSERT_TRUE(ReadSettingsJson(source, held).ok());
        DeriveReadFields(held);
        const std::string file = SettingsFileBytes(AsGathered(held));
        const Checked checked = Check(SettingsBytesToText(file));
        for (const SettingsProblem& p : checked.problems) {
            ADD_FAILURE() << Utf16ToUtf8(source) << ": " << Utf16ToUtf8(p.text);
        }
    }
}

}  // namespace
}  // namespace zoptra

#include "core/SettingsJson.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/SettingsMemberValue.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

// The built-in default text, as the display family defines it.
const std::u16string kDefaultText =
    u"{\"temp1\":0,\n\"Baud_Rate\":0,\n\"temp2\":0,\n\"Char_No\":0,\n\"Expand_Char_No\":0,\n"
    u"\"Comm_No\":255,\n\"wel_mess1\":\"*** TFT DISPLAY *** \",\n"
    u"\"wel_mess2\":\"**HAVE A NICE DAY AND THANK YOU**\",\n"
    u"\"font_Foreground_color\":2047,\n\"font_Background_color\":0,\n\"back_light\":5,\n"
    u"\"pic_reg\":0,\n\"line_mode\":1,\n\"bm_back_rgb\":65535,\n\"bm_font_rgb\":31,\n"
    u"\"tp_back_rgb\":31,\n\"tp_font_rgb\":65535,\n\"tp_mode\":10,\n"
    u"\"main_str\":\"*** TFT DISPLAY  ***  HAVE A NICE DAY!  *** TFT DISPLAY  ***  HAVE A NICE "
    u"DAY!  \",\n\"into_lun_bo\":0,\n\"lun_time\":1\n}";

std::u16string U(std::string_view ascii) {
    return Utf8ToUtf16(ascii);
}

// A record whose every JSON field differs from the defaults, to see what a read changes.
TDisplayInfo Marked() {
    TDisplayInfo info;
    info.temp1 = 11;
    info.Baud_Rate = 12;
    info.temp2 = 13;
    info.Char_No = 14;
    info.Expand_Char_No = 15;
    info.Comm_No = 16;
    info.wel_mess1 = "old1";
    info.wel_mess2 = "old2";
    info.font_Foreground_color_565 = 17;
    info.font_Background_color_565 = 18;
    info.back_light = 19;
    info.pic_reg = 20;
    info.line_mode = 21;
    info.bm_back_rgb_565 = 22;
    info.bm_font_rgb_565 = 23;
    info.tp_back_rgb_565 = 24;
    info.tp_font_rgb_565 = 25;
    info.tp_mode = 26;
    info.main_str = "old3";
    info.into_lun_bo = 27;
    info.lun_time = 28;
    info.back_light_set = 2;
    info.font_Foreground_color_888 = 99;
    return info;
}

TEST(SettingsJsonTest, DefaultTextIsExact) {
    EXPECT_EQ(GetDefaultSettingsJson(), kDefaultText);
}

TEST(SettingsJsonTest, DefaultsMeanWhatTheyShould) {
    TDisplayInfo info = Marked();
    ASSERT_TRUE(ReadSettingsJson(GetDefaultSettingsJson(), info).ok());
    EXPECT_EQ(info.temp1, 0);
    EXPECT_EQ(info.Baud_Rate, 0);
    EXPECT_EQ(info.temp2, 0);
    EXPECT_EQ(info.Char_No, 0);
    EXPECT_EQ(info.Expand_Char_No, 0);
    EXPECT_EQ(info.Comm_No, 255);
    EXPECT_EQ(info.wel_mess1, "*** TFT DISPLAY *** ");
    EXPECT_EQ(info.wel_mess1.size(), 20u);
    EXPECT_EQ(info.wel_mess2, "**HAVE A NICE DAY AND THANK YOU**");
    EXPECT_EQ(info.font_Foreground_color_565, 2047);
    EXPECT_EQ(info.font_Background_color_565, 0);
    EXPECT_EQ(info.back_light, 5);
    EXPECT_EQ(info.pic_reg, 0);
    EXPECT_EQ(info.line_mode, 1);
    EXPECT_EQ(info.bm_back_rgb_565, 65535);
    EXPECT_EQ(info.bm_font_rgb_565, 31);
    EXPECT_EQ(info.tp_back_rgb_565, 31);
    EXPECT_EQ(info.tp_font_rgb_565, 65535);
    EXPECT_EQ(info.tp_mode, 10);
    EXPECT_EQ(info.main_str.size(), 80u);
    EXPECT_EQ(info.main_str.substr(0, 20), "*** TFT DISPLAY  ***");
    EXPECT_EQ(info.main_str.substr(20, 20), "  HAVE A NICE DAY!  ");
    EXPECT_EQ(info.main_str.substr(40), info.main_str.substr(0, 40));
    EXPECT_EQ(info.into_lun_bo, 0);
    EXPECT_EQ(info.lun_time, 1);
    // Fields without a member are not touched by the read ...
    EXPECT_EQ(info.back_light_set, 2);
    EXPECT_EQ(info.font_Foreground_color_888, 99);
    // ... and follow once derived: 2047 is red 0, green 252, blue 248; 40 % brightness.
    DeriveReadFields(info);
    EXPECT_EQ(info.font_Foreground_color_888, 0xF8FC00);
    EXPECT_EQ(info.bm_back_rgb_888, 0xF8FCF8);
    EXPECT_EQ(info.back_light_set, 2);
}

TEST(SettingsJsonTest, NumbersKeepTheirLowBits) {
    struct Case {
        std::string json;
        std::uint8_t TDisplayInfo::*byte;
        int expected;
    };
    const std::vector<Case> bytes = {
        {R"({"Comm_No":300})", &TDisplayInfo::Comm_No, 44},
        {R"({"temp2":-1})", &TDisplayInfo::temp2, 255},
        {R"({"lun_time":18446744073709551615})", &TDisplayInfo::lun_time, 255},
        {R"({"back_light":2.0})", &TDisplayInfo::back_light, 2},
        {R"({"tp_mode":9e0})", &TDisplayInfo::tp_mode, 9},
        {R"({"Char_No":-0})", &TDisplayInfo::Char_No, 0},
    };
    for (const auto& c : bytes) {
        TDisplayInfo info = Marked();
        ASSERT_TRUE(ReadSettingsJson(U(c.json), info).ok()) << c.json;
        EXPECT_EQ(info.*c.byte, c.expected) << c.json;
    }
    TDisplayInfo info = Marked();
    ASSERT_TRUE(ReadSettingsJson(u"{\"pic_reg\":70000, \"bm_font_rgb\":131071, "
                                 u"\"tp_back_rgb\":4294967295, \"tp_font_rgb\":-2}",
                                 info)
                    .ok());
    EXPECT_EQ(info.pic_reg, 4464);
    EXPECT_EQ(info.bm_font_rgb_565, 131071);
    EXPECT_EQ(info.tp_back_rgb_565, -1);
    EXPECT_EQ(info.tp_font_rgb_565, -2);
    DeriveReadFields(info);
    EXPECT_EQ(info.bm_font_rgb_888, 0xF8FCF8);  // that of 65535
}

TEST(SettingsJsonTest, OnlyTheMembersPresentChange) {
    TDisplayInfo info = Marked();
    ASSERT_TRUE(ReadSettingsJson(u"{\"tp_mode\":9}", info).ok());
    TDisplayInfo expected = Marked();
    expected.tp_mode = 9;
    EXPECT_EQ(info, expected);
}

// Which members the text held: what a reader of the display's answer cannot tell from the
// record alone, where a missing member keeps the value the record had.
TEST(SettingsJsonTest, TheMembersReadAreNamed) {
    TDisplayInfo info = Marked();
    const SettingsReadResult read = ReadSettingsJson(
        u"{\" tp_mode \":9, \"extra\":1, \"nested\":{\"temp1\":2}, \"wel_mess1\":\"A\"}", info);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.membersRead, (std::vector<std::string_view>{"tp_mode", "wel_mess1"}));
    EXPECT_TRUE(ReadSettingsJson(u"{}", info).membersRead.empty());
}

TEST(SettingsJsonTest, NamesAreTrimmedAndCaseCounts) {
    TDisplayInfo info = Marked();
    ASSERT_TRUE(ReadSettingsJson(
                    u"{\" lun_time \":7, \"Lun_time\":9, \"\\tline_mode\\n\":2, \"TEMP1\":1}", info)
                    .ok());
    EXPECT_EQ(info.lun_time, 7);
    EXPECT_EQ(info.line_mode, 2);
    EXPECT_EQ(info.temp1, 11);
}

TEST(SettingsJsonTest, LaterDuplicateWinsAndUnknownMembersAreIgnored) {
    TDisplayInfo info = Marked();
    ASSERT_TRUE(ReadSettingsJson(u"{\"back_light\":5, \"extra\":[1,{\"x\":\"y\"}], "
                                 u"\"back_light\":6, \"nested\":{\"temp1\":99}}",
                                 info)
                    .ok());
    EXPECT_EQ(info.back_light, 6);
    EXPECT_EQ(info.temp1, 11);  // a member of a nested object is not a setting
}

TEST(SettingsJsonTest, DisplayAnswerWithTrailingNulAndBlanks) {
    TDisplayInfo withNul = Marked();
    TDisplayInfo plain = Marked();
    const std::u16string text = GetDefaultSettingsJson();
    ASSERT_TRUE(ReadSettingsJson(u" \r\n" + text + std::u16string(1, u'\0'), withNul).ok());
    ASSERT_TRUE(ReadSettingsJson(text, plain).ok());
    EXPECT_EQ(withNul, plain);
}

TEST(SettingsJsonTest, EmptyAndUnparsableTexts) {
    struct Case {
        std::u16string text;
        SettingsReadError error;
        std::u16string errText;
    };
    const std::u16string parsingFailed = u"Parsing failed!";
    const std::vector<Case> cases = {
        {u"", SettingsReadError::Empty, u"Get Settings Error!"},
        {std::u16string(1, u'\0'), SettingsReadError::NotJson, parsingFailed},
        {u"   ", SettingsReadError::NotJson, parsingFailed},
        {u"{\"temp1\":1", SettingsReadError::NotJson, parsingFailed},
        {kDefaultText.substr(0, kDefaultText.size() / 2), SettingsReadError::NotJson,
         parsingFailed},
        {u"{\"temp1\":1,}", SettingsReadError::NotJson, parsingFailed},
        {u"{\"temp1\":1} {}", SettingsReadError::NotJson, parsingFailed},
        {u"\x89PNG\r\n\x1A\n", SettingsReadError::NotJson, parsingFailed},
        {u"{temp1:1}", SettingsReadError::NotJson, parsingFailed},
        {u"{\"wel_mess1\":\"a\x01b\"}", SettingsReadError::NotJson, parsingFailed},
    };
    for (const auto& c : cases) {
        TDisplayInfo info = Marked();
        const auto r = ReadSettingsJson(c.text, info);
        EXPECT_EQ(r.error, c.error) << Utf16ToUtf8(c.text);
        EXPECT_EQ(r.errText, c.errText) << Utf16ToUtf8(c.text);
        EXPECT_EQ(info, Marked()) << "an unparsable text changes nothing";
    }
}

// The line where a text stops being JSON, so that Load Settings can say where to look.
TEST(SettingsJsonTest, TheLineWhereTheTextStopsBeingJson) {
    const std::pair<std::u16string, std::size_t> cases[] = {
        {u"{temp1:1}", 1},
        {u"{\r\n    \"temp1\": 0,\r\n    \"temp2\": 4,,\r\n}", 3},
        {u"\n\n{\"temp1\": 0,\n oops\n}", 4},    // the line breaks trimmed off still count
        {u"{\"temp1\": 0,\n\"temp2\": 4\n", 2},  // no closing brace: its last line
        {u"\x89PNG\r\n\x1A\n", 1},
    };
    for (const auto& [text, line] : cases) {
        TDisplayInfo info;
        const SettingsReadResult r = ReadSettingsJson(text, info);
        EXPECT_EQ(r.error, SettingsReadError::NotJson) << Utf16ToUtf8(text);
        EXPECT_EQ(r.errorLine, line) << Utf16ToUtf8(text);
    }
}

TEST(SettingsMemberValueTest, OneMemberByItsName) {
    TDisplayInfo from;
    from.Baud_Rate = 3;
    from.pic_reg = 513;
    from.tp_font_rgb_565 = 0xF800;
    from.main_str = "kept";
    TDisplayInfo to;
    for (const char* member : {"Baud_Rate", "pic_reg", "tp_font_rgb", "main_str"}) {
        EXPECT_TRUE(CopySettingsMember(member, from, to)) << member;
    }
    EXPECT_EQ(to.Baud_Rate, 3);
    EXPECT_EQ(to.pic_reg, 513);
    EXPECT_EQ(to.tp_font_rgb_565, 0xF800);
    EXPECT_EQ(to.main_str, "kept");
    EXPECT_EQ(to.back_light, TDisplayInfo{}.back_light) << "only the members named are copied";
    EXPECT_EQ(SettingsMemberNumber(from, "pic_reg"), 513);
    EXPECT_EQ(SettingsMemberNumber(from, "tp_font_rgb"), 0xF800);
    EXPECT_FALSE(SettingsMemberNumber(from, "main_str").has_value());
    EXPECT_FALSE(SettingsMemberNumber(from, "Baud").has_value());
    EXPECT_FALSE(CopySettingsMember("Baud", from, to));
}

TEST(SettingsJsonTest, EveryTruncationOfTheDefaultsFailsCleanly) {
    const std::u16string text = GetDefaultSettingsJson();
    for (std::size_t length = 1; length < text.size(); ++length) {
        TDisplayInfo info = Marked();
        const auto r = ReadSettingsJson(text.substr(0, length), info);
        ASSERT_EQ(r.error, SettingsReadError::NotJson) << length;
        ASSERT_EQ(info, Marked()) << length;
    }
}

TEST(SettingsJsonTest, ValidJsonThatIsNoObject) {
    for (std::u16string text : {u"[]", u"5", u"\"text\"", u"null", u"[{\"temp1\":1}]"}) {
        TDisplayInfo info = Marked();
        const auto r = ReadSettingsJson(text, info);
        EXPECT_EQ(r.error, SettingsReadError::NotAnObject) << Utf16ToUtf8(text);
        EXPECT_NE(r.errText.find(u"not a JSON object"), std::u16string::npos);
        EXPECT_EQ(info, Marked());
    }
}

TEST(SettingsJsonTest, NumericMemberWithoutNumberStopsThere) {
    struct Case {
        std::u16string text;
        std::u16string member;
    };
    const std::vector<Case> cases = {
        {u"{\"temp1\":1, \"Comm_No\":\"5\", \"lun_time\":3}", u"\"Comm_No\""},
        {u"{\"temp1\":1, \"pic_reg\":[1], \"lun_time\":3}", u"\"pic_reg\""},
        {u"{\"temp1\":1, \"tp_back_rgb\":null, \"lun_time\":3}", u"\"tp_back_rgb\""},
        {u"{\"temp1\":1, \"back_light\":true, \"lun_time\":3}", u"\"back_light\""},
        {u"{\"temp1\":1, \"tp_mode\":{}, \"lun_time\":3}", u"\"tp_mode\""},
        {u"{\"temp1\":1, \"line_mode\":1.5, \"lun_time\":3}", u"\"line_mode\""},
        {u"{\"temp1\":1, \"into_lun_bo\":1e300, \"lun_time\":3}", u"\"into_lun_bo\""},
    };
    for (const auto& c : cases) {
        TDisplayInfo info = Marked();
        const auto r = ReadSettingsJson(c.text, info);
        EXPECT_EQ(r.error, SettingsReadError::NotANumber) << Utf16ToUtf8(c.text);
        EXPECT_NE(r.errText.find(c.member), std::u16string::npos) << Utf16ToUtf8(r.errText);
        EXPECT_EQ(info.temp1, 1) << "members before the faulty one keep their new values";
        EXPECT_EQ(info.lun_time, 28) << "members after it are not read";
    }
}

TEST(SettingsJsonTest, TextMembersTakeTheTextOfAnyValue) {
    struct Case {
        std::u16string value;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {u"\"abc\"", "abc"},
        {u"\"\"", ""},
        {u"\"a\\u0000b\"", std::string("a\0b", 3)},
        {u"\"\\u00ff\\u0080\"", "\xFF\x80"},
        {u"\"\u00e9\"", "\xE9"},
        {u"123", "123"},
        {u"-4", "-4"},
        {u"2.50", "2.50"},
        {u"true", "true"},
        {u"null", "null"},
        {u"[1,2]", ""},
    };
    for (const auto& c : cases) {
        TDisplayInfo info = Marked();
        ASSERT_TRUE(ReadSettingsJson(u"{\"wel_mess2\":" + c.value + u"}", info).ok())
            << Utf16ToUtf8(c.value);
        EXPECT_EQ(info.wel_mess2, c.bytes) << Utf16ToUtf8(c.value);
    }
}

// Characters beyond U+00FF in a text member go through the system ANSI code page.
class AnsiLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("LC_ALL");
        if (old)
            saved_ = old;
    }
    void TearDown() override {
        if (saved_) {
            ::setenv("LC_ALL", saved_->c_str(), 1);
        } else {
            ::unsetenv("LC_ALL");
        }
    }

  private:
    std::optional<std::string> saved_;
};

TEST_F(AnsiLocale, WideCharactersUseTheSystemCodePage) {
    TDisplayInfo info;
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    ASSERT_TRUE(ReadSettingsJson(u"{\"main_str\":\"\\u20ac\u20ac\u4F60\"}", info).ok());
    EXPECT_EQ(info.main_str, "\x80\x80?");
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    ASSERT_TRUE(ReadSettingsJson(u"{\"main_str\":\"\u4F60\"}", info).ok());
    EXPECT_EQ(info.main_str, "\xC4\xE3");
}

TEST(SettingsJsonTest, HugeAndDeepInputsAreRefused) {
    TDisplayInfo info = Marked();
    std::u16string huge = u"{\"wel_mess1\":\"" + std::u16string(1024 * 1024, u'a') + u"\"}";
    auto r = ReadSettingsJson(huge, info);
    EXPECT_EQ(r.error, SettingsReadError::TooLarge);
    EXPECT_EQ(r.errText, u"Load Settings Error!");

    const std::u16string deep =
        u"{\"x\":" + std::u16string(200000, u'[') + std::u16string(200000, u']') + u"}";
    r = ReadSettingsJson(deep, info);
    EXPECT_EQ(r.error, SettingsReadError::NotJson);
    EXPECT_EQ(r.errText, u"Parsing failed!");

    // Nesting within the bound is fine.
    const std::u16string nested =
        u"{\"x\":" + std::u16string(60, u'[') + std::u16string(60, u']') + u", \"temp1\":4}";
    EXPECT_TRUE(ReadSettingsJson(nested, info).ok());
    EXPECT_EQ(info.temp1, 4);
}

TEST(SettingsJsonTest, ManyMembersJustUnderTheLimit) {
    std::u16string text = u"{";
    while (text.size() < 1024 * 1024 - 64)
        text += u"\"lun_time\":3,\"zz\":1,";
    text += u"\"lun_time\":4}";
    ASSERT_LE(text.size(), kMaxSettingsJsonLength);
    TDisplayInfo info = Marked();
    ASSERT_TRUE(ReadSettingsJson(text, info).ok());
    EXPECT_EQ(info.lun_time, 4);
}

// The settings-file layout, spelled out: CR LF, four blanks, no break after the last brace.
TEST(SettingsJsonTest, FileOfTheDefaultsIsExact) {
    TDisplayInfo info;
    ASSERT_TRUE(ReadSettingsJson(GetDefaultSettingsJson(), info).ok());
    const std::string expected =
        "{\r\n"
        "    \"temp1\": 0,\r\n"
        "    \"Baud_Rate\": 0,\r\n"
        "    \"temp2\": 0,\r\n"
        "    \"Char_No\": 0,\r\n"
        "    \"Expand_Char_No\": 0,\r\n"
        "    \"Comm_No\": 255,\r\n"
        "    \"wel_mess1\": \"*** TFT DISPLAY *** \",\r\n"
        "    \"wel_mess2\": \"**HAVE A NICE DAY AND THANK YOU**\",\r\n"
        "    \"font_Foreground_color\": 2047,\r\n"
        "    \"font_Background_color\": 0,\r\n"
        "    \"back_light\": 5,\r\n"
        "    \"pic_reg\": 0,\r\n"
        "    \"line_mode\": 1,\r\n"
        "    \"bm_back_rgb\": 65535,\r\n"
        "    \"bm_font_rgb\": 31,\r\n"
        "    \"tp_back_rgb\": 31,\r\n"
        "    \"tp_font_rgb\": 65535,\r\n"
        "    \"tp_mode\": 10,\r\n"
        "    \"main_str\": \"*** TFT DISPLAY  ***  HAVE A NICE DAY!  *** TFT DISPLAY  ***  HAVE A "
        "NICE DAY!  \",\r\n"
        "    \"into_lun_bo\": 0,\r\n"
        "    \"lun_time\": 1\r\n"
        "}";
    EXPECT_EQ(SettingsFileBytes(info), expected);
}

TEST(SettingsJsonTest, FileEscapesQuotesBackslashesAndControls) {
    TDisplayInfo info;
    info.wel_mess1 = std::string("a\"b\\c\x01\x1F\b\f\n\r\t\x7F\x80\xFF/", 16);
    info.wel_mess2 = std::string("\0", 1);
    info.tp_font_rgb_565 = -5;
    const std::string file = SettingsFileBytes(info);
    EXPECT_NE(
        file.find("    \"wel_mess1\": \"a\\\"b\\\\c\\u0001\\u001F\\b\\f\\n\\r\\t\x7F\x80\xFF/\","),
        std::string::npos);
    EXPECT_NE(file.find("    \"wel_mess2\": \"\\u0000\","), std::string::npos);
    EXPECT_NE(file.find("    \"tp_font_rgb\": -5,"), std::string::npos);
}

TEST(SettingsJsonTest, EveryByteOfTheTextsSurvivesWriteThenRead) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    std::string reversed(all.rbegin(), all.rend());
    TDisplayInfo written = Marked();
    written.wel_mess1 = all;
    written.wel_mess2 = reversed;
    written.main_str = all + all;
    const std::string file = SettingsFileBytes(written);
    EXPECT_NE(file.substr(0, 3), "\xEF\xBB\xBF");

    TDisplayInfo read;
    ASSERT_TRUE(ReadSettingsJson(SettingsBytesToText(file), read).ok());
    EXPECT_EQ(read.wel_mess1, all);
    EXPECT_EQ(read.wel_mess2, reversed);
    EXPECT_EQ(read.main_str, all + all);
}

TEST(SettingsJsonTest, EveryNumericFieldSurvivesWriteThenRead) {
    TDisplayInfo written = Marked();
    written.Comm_No = 255;
    written.pic_reg = 0xFFFF;
    written.bm_back_rgb_565 = INT32_MIN;
    written.tp_back_rgb_565 = INT32_MAX;
    TDisplayInfo read;
    ASSERT_TRUE(ReadSettingsJson(SettingsBytesToText(SettingsFileBytes(written)), read).ok());
    // The fields JSON does not carry are the only difference.
    read.back_light_set = written.back_light_set;
    read.font_Foreground_color_888 = written.font_Foreground_color_888;
    EXPECT_EQ(read, written);
}

TEST(SettingsJsonTest, FileBytesAndTextAreOneToOne) {
    EXPECT_EQ(SettingsBytesToText("a\xE9\x80"), u"a\u00E9\u0080");
    EXPECT_EQ(SettingsTextToBytes(u"a\u00E9\u0080"), "a\xE9\x80");
}

}  // namespace
}  // namespace zoptra

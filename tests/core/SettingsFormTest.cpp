// The rules between a settings record and the window's form: which rows and texts a record
// shows, and the record the form gives back (what All Download and "apply" then send).

#include "core/SettingsForm.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Catalogues.h"
#include "core/SettingsJson.h"

namespace zoptra {
namespace {

using namespace std::string_literals;

TDisplayInfo Defaults() {
    TDisplayInfo info;
    EXPECT_TRUE(ReadSettingsJson(GetDefaultSettingsJson(), info).ok());
    DeriveReadFields(info);
    return info;
}

TDisplayInfo Read(const std::u16string& json) {
    TDisplayInfo info = Defaults();
    EXPECT_TRUE(ReadSettingsJson(json, info).ok());
    DeriveReadFields(info);
    return info;
}

struct FormCase {
    const char* name;
    const char16_t* json;
    void (*check)(const SettingsForm&);
};

class FormOfARecord : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormOfARecord, ShowsTheRowsAndTextsOfTheWindow) {
    GetParam().check(FormOfSettings(Read(GetParam().json)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormOfARecord,
    ::testing::Values(FormCase{"Defaults", u"{}",
                               [](const SettingsForm& f) {
                                   EXPECT_EQ(f.baudRow, 0);
                                   EXPECT_TRUE(f.scrollLine1);
                                   EXPECT_TRUE(f.scrollLine2);
                                   EXPECT_EQ(f.interCharRow, 0);
                                   EXPECT_EQ(f.codePageRow, 0);
                                   EXPECT_EQ(f.commandRow, 14);  // "AUTO"
                                   EXPECT_EQ(f.welcomeLine1, u"*** TFT DISPLAY *** ");
                                   EXPECT_EQ(f.welcomeLine2, u"**HAVE A NICE DAY AND THANK YOU**");
                                   EXPECT_EQ(f.mainText[1], u"  HAVE A NICE DAY!  ");
                                   EXPECT_EQ(f.textColour, 0xF8FC00);
                                   EXPECT_EQ(f.footerBackColour, 0xF8FCF8);
                                   EXPECT_EQ(f.headerBackColour, 0xF80000);
                                   EXPECT_EQ(f.brightnessRow, 1);
                                   EXPECT_EQ(f.lineMode, 1);
                                   EXPECT_EQ(f.headerMode, kTitleShowsText);
                               }},
                      FormCase{"NumbersInNoRow",
                               u"{\"Char_No\": 77, \"Expand_Char_No\": 99, \"Comm_No\": 200, "
                               u"\"Baud_Rate\": 9}",
                               [](const SettingsForm& f) {
                                   EXPECT_EQ(f.interCharRow, kNoRow);
                                   EXPECT_EQ(f.codePageRow, kNoRow);
                                   EXPECT_EQ(f.welcomeCodePageRow, kNoRow);
                                   EXPECT_EQ(f.mainTextCodePageRow, kNoRow);
                                   EXPECT_EQ(f.commandRow, kNoRow);
                                   EXPECT_EQ(f.baudRow, kNoRow);
                               }},
                      FormCase{"TextsInTheRecordsCodePage",
                               u"{\"Expand_Char_No\": 17, \"wel_mess1\": \"\u008F\u00E0\","
                               u" \"main_str\": \"\u00A8\u00A9\u00AA\"}",
                               [](const SettingsForm& f) {
                                   EXPECT_EQ(f.welcomeLine1, u"\u041F\u0440");  // CP866
                                   EXPECT_EQ(f.mainText[0], u"\u0438\u0439\u043A");
                               }},
                      FormCase{
                          "AShortMainTextFillsTheFirstLinesOnly",
                          u"{\"main_str\": \"ABCDEFGHIJKLMNOPQRSTUVWXYZ\", \"wel_mess2\": \"\"}",
                          [](const SettingsForm& f) {
                              EXPECT_EQ(f.mainText[0], u"ABCDEFGHIJKLMNOPQRST");
                              EXPECT_EQ(f.mainText[1], u"UVWXYZ");
                              EXPECT_EQ(f.mainText[2], u"");
                              EXPECT_EQ(f.mainText[3], u"");
                              EXPECT_EQ(f.welcomeLine2, u"");  // not the lone NUL of no bytes
                          }},
                      FormCase{"ScrollFlags", u"{\"temp2\": 2}",
                               [](const SettingsForm& f) {
                                   EXPECT_TRUE(f.scrollLine1);
                                   EXPECT_FALSE(f.scrollLine2);
                               }},
                      FormCase{"ModesAndTheShowOutsideTheirControls",
                               u"{\"line_mode\": 0, \"tp_mode\": 3, \"pic_reg\": 65535, "
                               u"\"into_lun_bo\": 250, \"lun_time\": 0}",
                               [](const SettingsForm& f) {
                                   EXPECT_EQ(f.lineMode, 1);
                                   EXPECT_EQ(f.headerMode, kTitleShowsText);
                                   EXPECT_EQ(f.picReg, 0x03FF);
                                   EXPECT_EQ(f.standbySeconds, 120);
                                   EXPECT_EQ(f.intervalSeconds, 1);
                               }},
                      FormCase{"FourLinesHeaderPictureColours",
                               u"{\"line_mode\": 2, \"tp_mode\": 9, \"tp_font_rgb\": 63488, "
                               u"\"bm_back_rgb\": 2016, \"back_light\": 1, \"lun_time\": 30}",
                               [](const SettingsForm& f) {
                                   EXPECT_EQ(f.lineMode, 2);
                                   EXPECT_EQ(f.headerMode, kTitleShowsPicture);
                                   EXPECT_EQ(f.headerTextColour, 0x0000F8);  // red
                                   EXPECT_EQ(f.footerBackColour, 0x00FC00);  // green
                                   EXPECT_EQ(f.brightnessRow, 3);
                                   EXPECT_EQ(f.intervalSeconds, 10);
                               }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CodePageOfRow, ARowOutsideTheTableConvertsThroughTheFirstRowsPage) {
    const int rows = static_cast<int>(CodePages.size());
    for (const int row : {kNoRow, rows, 1000}) {
        EXPECT_EQ(CodePageOfRow(row), 437) << row;
    }
    EXPECT_EQ(CodePageOfRow(rows - 1), CodePages.back().CodePageName);
}

TEST(GatherForm, ASelectorWithoutARowKeepsTheRecordsNumber) {
    TDisplayInfo info = Read(u"{\"Char_No\": 77, \"Expand_Char_No\": 99, \"Comm_No\": 200}");
    SettingsForm form = FormOfSettings(info);
    GatherForm(form, info);
    EXPECT_EQ(info.Char_No, 77);
    EXPECT_EQ(info.Expand_Char_No, 99);
    EXPECT_EQ(info.Comm_No, 200);
    form.interCharRow = 13;  // Greek
    form.codePageRow = CodePageRowOfInterChar(13);
    form.commandRow = 14;
    GatherForm(form, info);
    EXPECT_EQ(info.Char_No, 13);
    EXPECT_EQ(info.Expand_Char_No, 21);
    EXPECT_EQ(info.Comm_No, 255);
}

TEST(GatherForm, PadsTheFormsTextsAndUsesEachTextsOwnCodePage) {
    TDisplayInfo info = Defaults();
    SettingsForm form = FormOfSettings(info);
    form.welcomeLine1 = u"\u03A9";                         // omega
    form.welcomeCodePageRow = CodePageRowOfInterChar(13);  // CP737
    form.mainText = {u"\u03BB", u"", u"", u""};            // stays in CP437: no lambda there
    GatherForm(form, info);
    EXPECT_EQ(form.welcomeLine1.size(), 20u);
    EXPECT_EQ(form.mainText[3], std::u16string(20, u' '));
    EXPECT_EQ(info.wel_mess1, "\x97"s + std::string(19, ' '));
    EXPECT_EQ(info.main_str, "?"s + std::string(79, ' '));
}

TEST(GatherForm, NoModeChosenKeepsTheRecordsModes) {
    TDisplayInfo info = Read(u"{\"line_mode\": 2, \"tp_mode\": 9}");
    SettingsForm form = FormOfSettings(info);
    form.lineMode = 0;
    form.headerMode = 0;
    GatherForm(form, info);
    EXPECT_EQ(info.line_mode, 2);
    EXPECT_EQ(info.tp_mode, kTitleShowsPicture);
}

// Showing a gathered record and gathering it again gives the same record: the window's
// "Load Settings" then "All Download" twice sends the same bytes twice.
TEST(AsGathered, IsSettledAfterOneRound) {
    for (const char16_t* json :
         {u"{}", u"{\"wel_mess1\": \"HI\", \"main_str\": \"TOTAL\"}",
          u"{\"Expand_Char_No\": 17, \"wel_mess1\": \"\u008F\u00E0\"}",
          u"{\"Baud_Rate\": 9, \"temp2\": 9, \"back_light\": 0, \"pic_reg\": 65535}",
          u"{\"Char_No\": 77, \"Expand_Char_No\": 99, \"Comm_No\": 200}"}) {
        const TDisplayInfo once = AsGathered(Read(json));
        EXPECT_EQ(AsGathered(once), once);
    }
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

}  // namespace
}  // namespace zoptra

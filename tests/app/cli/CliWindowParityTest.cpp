// "apply" must send what the window sends after "Load Settings" and "All Download": the record
// zoptra-cli makes of a settings text is compared with the one the main window holds after
// showing the text in its controls and gathering them again.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

#include "app/cli/CliSettings.h"
#include "core/Utf.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/TfrmZoptraMain.h"

namespace zoptra::cli {
namespace {

class SilentMessages : public MessageBoxes {
  public:
    MsgAnswer Show(QWidget*, const QString&, const QString&, MsgIcon) override {
        return MsgAnswer::No;
    }
};

struct ParityCase {
    const char* name;
    const char16_t* json;
};

class WindowParity : public ::testing::TestWithParam<ParityCase> {};

TEST_P(WindowParity, TheRecordSentIsTheWindowsRecord) {
    SilentMessages messages;
    TDisplayInfo windowInfo;
    MainWindowSeams seams;
    seams.messages = &messages;
    seams.languageId = [] { return std::uint16_t{0x0409}; };
    seams.portList = [](std::vector<std::u16string>& list, std::u16string&) {
        list.clear();
        return true;
    };
    seams.info = &windowInfo;
    auto window = std::make_unique<TfrmZoptraMain>(seams);
    std::u16string errText;
    ASSERT_TRUE(window->ApplySettingsJson(GetParam().json, errText)) << Utf16ToUtf8(errText);
    window->GatherSettings();

    const Result<TDisplayInfo> record = SettingsRecordOf(GetParam().json);
    ASSERT_TRUE(record.ok()) << Utf16ToUtf8(record.error());
    const TDisplayInfo cli = AsGathered(*record);
    const TDisplayInfo& win = window->Settings();
    EXPECT_EQ(cli.temp1, win.temp1);
    EXPECT_EQ(cli.Baud_Rate, win.Baud_Rate);
    EXPECT_EQ(cli.temp2, win.temp2);
    EXPECT_EQ(cli.Char_No, win.Char_No);
    EXPECT_EQ(cli.Expand_Char_No, win.Expand_Char_No);
    EXPECT_EQ(cli.Comm_No, win.Comm_No);
    EXPECT_EQ(cli.wel_mess1, win.wel_mess1);
    EXPECT_EQ(cli.wel_mess2, win.wel_mess2);
    EXPECT_EQ(cli.main_str, win.main_str);
    EXPECT_EQ(cli.back_light, win.back_light);
    EXPECT_EQ(cli.back_light_set, win.back_light_set);
    EXPECT_EQ(cli.pic_reg, win.pic_reg);
    EXPECT_EQ(cli.line_mode, win.line_mode);
    EXPECT_EQ(cli.tp_mode, win.tp_mode);
    EXPECT_EQ(cli.into_lun_bo, win.into_lun_bo);
    EXPECT_EQ(cli.lun_time, win.lun_time);
    EXPECT_EQ(cli.font_Foreground_color_888, win.font_Foreground_color_888);
    EXPECT_EQ(cli.font_Background_color_565, win.font_Background_color_565);
    EXPECT_EQ(cli.tp_font_rgb_888, win.tp_font_rgb_888);
    EXPECT_EQ(cli.tp_back_rgb_565, win.tp_back_rgb_565);
    EXPECT_EQ(cli.bm_font_rgb_888, win.bm_font_rgb_888);
    EXPECT_EQ(cli.bm_back_rgb_565, win.bm_back_rgb_565);
    // And so everything All Download reads.
    EXPECT_EQ(cli, win);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowParity,
    ::testing::Values(
        ParityCase{"Defaults", u"{}"},
        ParityCase{"ShortTexts",
                   u"{\"wel_mess1\": \"HI\", \"wel_mess2\": \"\", \"main_str\": \"TOTAL\"}"},
        ParityCase{"TextsInCp866",
                   u"{\"Expand_Char_No\": 17, \"wel_mess1\": \"\u008F\u00E0\","
                   u" \"main_str\": \"\u00A8\u00A9\u00AA\"}"},
        ParityCase{"LongTextsAreKept",
                   u"{\"wel_mess1\": \"ABCDEFGHIJKLMNOPQRSTUVWXYZ\", \"main_str\": "
                   u"\"0123456789012345678901234567890123456789012345678901234567890123456789"
                   u"0123456789ABCDE\"}"},
        ParityCase{"NumbersOutsideTheControls",
                   u"{\"Baud_Rate\": 9, \"temp2\": 9, \"temp1\": 3, \"back_light\": 1, "
                   u"\"line_mode\": 0, \"tp_mode\": 3, \"pic_reg\": 65535, \"into_lun_bo\": 250, "
                   u"\"lun_time\": 0}"},
        ParityCase{"NumbersInNoTable",
                   u"{\"Char_No\": 77, \"Expand_Char_No\": 99, \"Comm_No\": 200}"},
        ParityCase{"Colours",
                   u"{\"font_Foreground_color\": 4660, \"font_Background_color\": 65535,"
                   u" \"bm_back_rgb\": 1, \"bm_font_rgb\": 2016, \"tp_back_rgb\": 63488,"
                   u" \"tp_font_rgb\": 31, \"back_light\": 5, \"line_mode\": 2,"
                   u" \"tp_mode\": 9, \"lun_time\": 7, \"into_lun_bo\": 30}"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zoptra::cli

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

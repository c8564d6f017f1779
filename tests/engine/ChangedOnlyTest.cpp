// "Changed only": which commands of All Download the display's settings let go unsent, and
// how a run reports and waits around the skipped ones.

#include "engine/ChangedOnly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DisplayInfo.h"
#include "core/SettingsForm.h"
#include "core/SettingsJson.h"
#include "tests/engine/EngineFakes.h"

namespace zoptra::testing {
namespace {

// Every member of the answer, as a display that reports all its settings gives them.
std::vector<std::string_view> AllMembers() {
    TDisplayInfo info;
    return ReadSettingsJson(GetDefaultSettingsJson(), info).membersRead;
}

TDisplayInfo Defaults() {
    TDisplayInfo info;
    (void)ReadSettingsJson(GetDefaultSettingsJson(), info);
    DeriveReadFields(info);
    return info;
}

// One letter per command in All Download's order: s skipped, - sent.
std::string Skips(const std::vector<AllDownloadCommand>& commands) {
    std::string letters;
    for (const AllDownloadCommand& c : commands) {
        letters += c.skip ? 's' : '-';
    }
    return letters;
}

struct SkipCase {
    const char* name;
    void (*change)(TDisplayInfo& wanted);   // how the file differs from the display
    std::vector<std::string_view> missing;  // members the display's answer left out
    std::string expected;
};

class HeldCommands : public ::testing::TestWithParam<SkipCase> {};

TEST_P(HeldCommands, AreSkippedAndTheRestSent) {
    const TDisplayInfo held = Defaults();
    TDisplayInfo wanted = held;
    GetParam().change(wanted);
    DeriveReadFields(wanted);  // as a file is read: the panel colours from the RGB565 ones
    std::vector<std::string_view> members = AllMembers();
    for (const std::string_view gone : GetParam().missing) {
        std::erase(members, gone);
    }
    std::vector<AllDownloadCommand> commands = AllDownloadCommands(AsGathered(wanted));
    SkipHeldCommands(commands, held, members);
    EXPECT_EQ(Skips(commands), GetParam().expected);
}

// Order: brightness, header text/back/mode, main text/back/lines, footer text/back, welcome
// line 1/2/scroll, character set, code page. The brightness level is not in the answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeldCommands,
    ::testing::Values(
        SkipCase{"Equal", [](TDisplayInfo&) {}, {}, "-sssssssssssss"},
        SkipCase{
            "OneColour", [](TDisplayInfo& w) { w.tp_font_rgb_565 = 0x07E0; }, {}, "--ssssssssssss"},
        SkipCase{"FooterBackground",
                 [](TDisplayInfo& w) { w.bm_back_rgb_565 = 0; },
                 {},
                 "-sssssss-sssss"},
        SkipCase{"ModesAndScroll",
                 [](TDisplayInfo& w) {
                     w.tp_mode = 9;
                     w.line_mode = 2;
                     w.temp2 = 3;
                 },
                 {},
                 "-ss-ss-ssss-ss"},
        SkipCase{
            "AWelcomeLine", [](TDisplayInfo& w) { w.wel_mess2 = "BYE"; }, {}, "-sssssssss-sss"},
        // Another code page: the page is sent; welcome lines in ASCII keep their bytes in it.
        SkipCase{"CodePage", [](TDisplayInfo& w) { w.Expand_Char_No = 2; }, {}, "-ssssssssssss-"},
        SkipCase{"CharacterSet", [](TDisplayInfo& w) { w.Char_No = 3; }, {}, "-sssssssssss-s"},
        // What the answer left out is sent, whatever the record says.
        SkipCase{"MembersMissingFromTheAnswer",
                 [](TDisplayInfo&) {},
                 {"tp_mode", "Expand_Char_No"},
                 "-ss-sssss--ss-"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(HeldCommands, MembersOfEveryCommand) {
    std::vector<std::string_view> named;
    for (const AllDownloadCommand& c : AllDownloadCommands(Defaults())) {
        for (const std::string_view m : MembersOfCommand(c.command)) {
            named.push_back(m);
        }
    }
    const std::vector<std::string_view> expected = {"tp_font_rgb",
                                                    "tp_back_rgb",
                                                    "tp_mode",
                                                    "font_Foreground_color",
                                                    "font_Background_color",
                                                    "line_mode",
                                                    "bm_font_rgb",
                                                    "bm_back_rgb",
                                                    "wel_mess1",
                                                    "Expand_Char_No",
                                                    "wel_mess2",
                                                    "Expand_Char_No",
                                                    "temp2",
                                                    "Char_No",
                                                    "Expand_Char_No"};
    EXPECT_EQ(named, expected);
    const std::vector<std::string_view> all = AllMembers();
    for (const std::string_view m : named) {
        EXPECT_NE(std::find(all.begin(), all.end(), m), all.end()) << m;
    }
}

// A run sends none of the skipped commands and reports them as skipped; a skipped command's
// wait still runs when a command before it waits for the display's word.
TEST(ChangedOnlyRun, SkippedCommandsAreReportedAndWaitedForWhenNeeded) {
    std::vector<AllDownloadCommand> commands = AllDownloadCommands(Defaults());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        commands[i].skip = i != 1 && i != 12;  // header text colour and the character set
    }
    ScriptedLine line;
    RecordingHost host;
    const AllDownloadReport report = RunAllDownload(commands, line, host);
    ASSERT_EQ(report.lines.size(), 14u);
    std::string words;
    for (const std::u16string& reportLine : report.lines) {
        const std::u16string word = reportLine.substr(30);
        words += word == u"Skipped " ? 'k' : word == u"Success " ? 'S' : 'F';
    }
    EXPECT_EQ(words, "kSkkkkkkkkkkSk");
    EXPECT_EQ(report.lines[0].substr(30), u"Skipped ");
    EXPECT_FALSE(report.anyFailed);
    EXPECT_EQ(report.icon, MsgIcon::Information);
    // The header colour's own wait; the character set has none and is judged by the wait of
    // the skipped code page after it.
    EXPECT_EQ(line.Events(), (std::vector<std::string>{"setting", "probe and close", "setting",
                                                       "probe and close"}));
    EXPECT_EQ(line.settings.size(), 2u);
}

}  // namespace
}  // namespace zoptra::testing

// Each "Setting" button and the other display buttons of the window: the commands it sends, in
// order, stopping at the first failure, and the box it ends with.

#include <QComboBox>
#include <functional>

#include "core/Clock.h"
#include "tests/ui/main/WindowFixture.h"

namespace zoptra::testing {
namespace {

// Compares the commands each display button sends with a table of expected texts. A row holds one
// button's commands, its box on success and a function that gives the box for a failed command.
// The parameterised test runs every row once without a failure and once for each command that can
// fail, with a new window each time. The table relies on the window's default settings, so a
// changed default shows up as a different command. The separate tests at the end cover choices
// made before the click and a question that must be answered first.
struct SettingButtonCase {
    const char* name;
    const char* button;                 // the object name of the button clicked
    std::vector<std::string> commands;  // with the built-in default settings in the window
    QString doneText;                   // empty: no box on success
    MsgIcon doneIcon;
    // The box after a failure of command k ("failed <Name>" is the fake's error text).
    std::function<std::pair<QString, MsgIcon>(const std::string& failedName)> failBox;
};

// Passes on the fake's error text unchanged, so the box names the command that failed.
std::pair<QString, MsgIcon> ErrorBox(const std::string& name) {
    return {QString::fromStdString("failed " + name), MsgIcon::Error};
}
// Ignores the name: these buttons show the same text whichever command failed.
std::pair<QString, MsgIcon> FailBox(const std::string&) {
    return {"Fail!", MsgIcon::Warning};
}
// The welcome button mixes Set commands with waits, and only a failed wait gets the longer text.
// The text is compared letter by letter with the window's.
std::pair<QString, MsgIcon> WaitBox(const std::string& name) {
    if (name == "WaitDevice") {
        return {"Not found the devies:failed WaitDevice", MsgIcon::Error};
    }
    return ErrorBox(name);
}

// Two copies of a 40-character text, which fill the 80 characters of the main text.
const std::string kMainText =
    "*** TFT DISPLAY  ***  HAVE A NICE DAY!  *** TFT DISPLAY  ***  HAVE A NICE DAY!  ";
// 33 characters of text and 27 spaces: the second welcome line goes out filled to 60.
const std::string kLine2 = "**HAVE A NICE DAY AND THANK YOU**" + std::string(27, ' ');

std::vector<SettingButtonCase> Cases() {
    // Full colour components appear as 248 or 252 rather than 255: 255 with its low three bits
    // cleared is 248, with its low two bits cleared 252.
    return {
        {"Header",
         "btn_HeaderSet",
         {"SetTextColor 2 248 252 248", "SetBackColor 2 0 0 248", "SetTitleMode 10"},
         "Done!",
         MsgIcon::Information,
         ErrorBox},
        {"Text",
         "btn_TextSet",
         {"SetTextColor 3 0 252 248", "SetBackColor 3 0 0 0", "SetMainTextLines 1",
          "SetMainText [" + kMainText + "]"},
         "Done!",
         MsgIcon::Information,
         ErrorBox},
        {"Footer",
         "btn_FooterSet",
         {"SetTextColor 4 0 0 248", "SetBackColor 4 248 252 248"},
         "Done!",
         MsgIcon::Information,
         ErrorBox},
        {"Brightness",
         "btn_brightness_set",
         {"SetBrightness 2"},
         "",
         MsgIcon::Information,
         ErrorBox},
        {"CommandSet",
         "btn_commandSet",
         {"SetCommandMode 14"},
         "Done!",
         MsgIcon::Information,
         FailBox},
        {"BaudRate", "btn_baudrateSet", {"SetBaudRate 0"}, "Done!", MsgIcon::Information, FailBox},
        {"Welcome",
         "btn_DownloadSetting",
         {"SetWelcomeLine1 [*** TFT DISPLAY *** ]", "WaitDevice 0",
          "SetWelcomeLine2 [" + kLine2 + "]", "WaitDevice 0", "SetWelcomeScroll 4"},
         "Done!",
         MsgIcon::Information,
         WaitBox},
        {"CodePage",
         "btn_DownloadCodePage",
         {"SelectInterChar 0", "SelectCodePage 0"},
         "Done!",
         MsgIcon::Information,
         ErrorBox},
        {"Restart", "btn_RestartDisplay", {"Restart"}, "", MsgIcon::Information, ErrorBox},
    };
}

class SettingButtonTest : public WindowTest,
                          public ::testing::WithParamInterface<SettingButtonCase> {};

TEST_P(SettingButtonTest, SendsItsCommandsInOrderAndStopsAtTheFirstFailure) {
    const SettingButtonCase& c = GetParam();
    ManualClock clock;
    // Set up outside the loop, so the clock outlives every window made inside it.
    ScopedClock useClock(clock);
    const int count = static_cast<int>(c.commands.size());
    // -1 means that no command fails. The welcome button with its five commands therefore runs six
    // times, for -1 and for 0 to 4.
    for (int failAt = -1; failAt < count; ++failAt) {
        SCOPED_TRACE("failAt " + std::to_string(failAt));
        auto window = MakeWindow();
        // The fakes belong to the fixture and outlive the window of each round, so their records
        // are emptied before the click.
        messages.shown.clear();
        commands.sent.clear();
        commands.failAt = failAt;
        window->actBtnEnable();  // as after a sweep that found a display
        Click(*window, c.button);
        // The failing command is recorded too, hence the + 1: with failAt 1 the welcome button has
        // sent its first line and the first wait, and nothing after them.
        const std::size_t sentCount = failAt < 0 ? c.commands.size() : std::size_t(failAt) + 1;
        EXPECT_EQ(commands.sent, std::vector<std::string>(c.commands.begin(),
                                                          c.commands.begin() + long(sentCount)));
        if (failAt < 0) {
            if (c.doneText.isEmpty()) {
                EXPECT_TRUE(messages.shown.empty());
            } else {
                ASSERT_EQ(messages.shown.size(), 1u);
                EXPECT_EQ(messages.shown[0].text, c.doneText);
                EXPECT_EQ(messages.shown[0].icon, c.doneIcon);
            }
        } else {
            const std::string& line = c.commands[std::size_t(failAt)];
            // The command's name is the text before the first space. "Restart" has none: find
            // returns npos, and substr then gives the whole text.
            const auto [text, icon] = c.failBox(line.substr(0, line.find(' ')));
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, text);
            EXPECT_EQ(messages.shown[0].icon, icon);
            EXPECT_EQ(messages.shown[0].caption, "Zoptra");
        }
    }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Buttons, SettingButtonTest, ::testing::ValuesIn(Cases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(WindowTest, BaudRateChangeMovesTheConnectionSpeed) {
    auto window = MakeWindow();
    window->actBtnEnable();  // as after a sweep that found a display
    Find<QComboBox>(*window, "cbb_down_BaudRate")->setCurrentIndex(2);
    Click(*window, "btn_baudrateSet");
    // The command carries the row of the box, not the speed.
    EXPECT_EQ(commands.sent, std::vector<std::string>{"SetBaudRate 2"});
    EXPECT_EQ(Find<QComboBox>(*window, "cbb_BaudRate")->currentText(), "38400");
    // The connection has to move along with the display, since the two ends of a serial line must
    // use the same speed.
    EXPECT_EQ(window->ConnectionSettings().baudRate, 38400);
}

TEST_F(WindowTest, RestoreDisplayAsksFirstAndSendsOnlyOnYes) {
    auto window = MakeWindow();
    window->actBtnEnable();  // as after a sweep that found a display
    messages.answers = {MsgAnswer::No};
    Click(*window, "btn_ResetDisplay");
    EXPECT_TRUE(commands.sent.empty());
    messages.answers = {MsgAnswer::Yes};
    Click(*window, "btn_ResetDisplay");
    EXPECT_EQ(commands.sent, std::vector<std::string>{"FactoryReset"});
    // The records are not cleared between the clicks, so two boxes mean one question each: a
    // successful reset adds no box.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, "Are you sure you want to restore factory settings?");
    EXPECT_EQ(messages.shown[1].icon, MsgIcon::Question);
}

TEST_F(WindowTest, BrightnessRowsGoOutAsLevelsOneToFour) {
    auto window = MakeWindow();
    window->actBtnEnable();  // as after a sweep that found a display
    auto* group = Find<RadioGroup>(*window, "rg_brightness");
    for (int row = 0; row < 4; ++row) {
        group->SetItemIndex(row);
        Click(*window, "btn_brightness_set");
    }
    // The outer parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(commands.sent, (std::vector<std::string>{"SetBrightness 1", "SetBrightness 2",
                                                       "SetBrightness 3", "SetBrightness 4"}));
}

}  // namespace
}  // namespace zoptra::testing

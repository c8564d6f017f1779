// A "Setting" button's group of commands: taken from the record's All Download lists, sent in
// their order through the one dispatch, each only after the one before went out, with the waits
// of the button (the welcome lines wait for the display, the code page pauses 1000 ms) and no
// other.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/DisplayInfo.h"
#include "core/SettingsJson.h"
#include "engine/AllDownload.h"
#include "engine/SettingSender.h"

namespace zoptra {
namespace {

using std::chrono::milliseconds;

// Notes each call with the milliseconds the clock had moved; the call numbered failAt fails.
class NotingSender : public SettingSender {
  public:
    // Keeps a reference to the clock, so the clock must outlive the sender.
    explicit NotingSender(const ManualClock& clock) : clock_(clock) {}
    bool SetCommandMode(int row, std::u16string& e) override {
        return Note("CommandMode", {row}, e);
    }
    bool SetBaudRate(int row, std::u16string& e) override { return Note("BaudRate", {row}, e); }
    // The colour bytes widen to int in the value list, so Note writes them as decimal numbers and
    // not as characters.
    bool SetTextColor(int a, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                      std::u16string& e) override {
        return Note("TextColor", {a, r, g, b}, e);
    }
    bool SetBackColor(int a, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                      std::u16string& e) override {
        return Note("BackColor", {a, r, g, b}, e);
    }
    bool SetTitleMode(std::uint8_t m, std::u16string& e) override {
        return Note("TitleMode", {m}, e);
    }
    bool SetMainTextLines(std::uint8_t m, std::u16string& e) override {
        return Note("MainTextLines", {m}, e);
    }
    // Only the length of the text is noted, as part of the name, so an 80-byte text reads
    // "MainText 80". The two welcome lines are noted in the same way.
    bool SetMainText(const std::string& t, std::u16string& e) override {
        return Note("MainText " + std::to_string(t.size()), {}, e);
    }
    bool SetWelcomeLine1(const std::string& t, std::u16string& e) override {
        return Note("WelcomeLine1 " + std::to_string(t.size()), {}, e);
    }
    bool SetWelcomeLine2(const std::string& t, std::u16string& e) override {
        return Note("WelcomeLine2 " + std::to_string(t.size()), {}, e);
    }
    bool SetWelcomeScroll(std::uint8_t f, std::u16string& e) override {
        return Note("WelcomeScroll", {f}, e);
    }
    bool SetPlaySelection(std::uint16_t m, std::u16string& e) override {
        return Note("PlaySelection", {m}, e);
    }
    bool SetStandbySeconds(std::uint8_t s, std::u16string& e) override {
        return Note("StandbySeconds", {s}, e);
    }
    bool SetIntervalSeconds(std::uint8_t s, std::u16string& e) override {
        return Note("IntervalSeconds", {s}, e);
    }
    bool SetBrightness(std::uint8_t l, std::u16string& e) override {
        return Note("Brightness", {l}, e);
    }
    bool SelectInterChar(std::uint8_t n, std::u16string& e) override {
        return Note("InterChar", {n}, e);
    }
    bool SelectCodePage(std::uint8_t n, std::u16string& e) override {
        return Note("CodePage", {n}, e);
    }

    // The wait for the display, noted as "wait"; it fails as the call numbered failAt.
    bool Wait(std::u16string& e) { return Note("wait", {}, e); }

    // Commands and waits share this one list, which lets a test check where a wait falls between
    // two commands.
    std::vector<std::string> calls;
    // Counts from 0 and includes the waits; -1 matches no call.
    int failAt = -1;

  private:
    // Every command and wait ends here, so numbering, timing and failing work alike for all of
    // them. A line looks like "@0 TitleMode 10": the time, the name, then the values separated by
    // spaces.
    bool Note(const std::string& name, std::initializer_list<int> values, std::u16string& e) {
        std::string line = "@" + std::to_string(ElapsedMs()) + " " + name;
        for (int v : values) {
            line += " " + std::to_string(v);
        }
        // Compared before the line is added, so the size is still this call's own number. The
        // failing call is noted as well and is therefore the last entry expected in a failing
        // case.
        const bool fails = static_cast<int>(calls.size()) == failAt;
        calls.push_back(line);
        // The text is written on success too, so it says something about an error only when the
        // call returned false.
        e = fails ? u"no answer" : u"OK";
        return !fails;
    }
    // Counts from the clock's epoch, so the expected "@0" relies on a new ManualClock starting
    // there.
    long ElapsedMs() const {
        return static_cast<long>(
            std::chrono::duration_cast<milliseconds>(clock_.Now().time_since_epoch()).count());
    }
    const ManualClock& clock_;
};

// Gives the default settings as a record. The fields are read from the JSON first, because
// DeriveReadFields works on the record that reading has filled.
TDisplayInfo Defaults() {
    TDisplayInfo info;
    (void)ReadSettingsJson(GetDefaultSettingsJson(), info);
    DeriveReadFields(info);
    return info;
}

struct GroupCase {
    const char* name;
    // Sent in the order given here, one group after the other.
    std::vector<SettingGroup> groups;
    int failAt;  // -1: none fails
    // The complete list in order: an additional call fails the case just as a missing one does.
    std::vector<std::string> calls;
    const char16_t* errText;  // after a failure
    long endMs;               // the clock when the button is done
};

std::vector<GroupCase> Cases() {
    using G = SettingGroup;
    // In WelcomeUnanswered, call 3 is the second wait, so the scroll command is never sent and the
    // error gets the "Not found the devies:" prefix; a failing command passes its own text on
    // unchanged. In CodePage both commands go out at 0 ms and the clock ends at 1000, so the pause
    // comes after the last command. When either command fails there is no pause and the clock
    // stays at 0.
    return {
        {"Header",
         {G::Header},
         -1,
         {"@0 TextColor 2 248 252 248", "@0 BackColor 2 0 0 248", "@0 TitleMode 10"},
         u"",
         0},
        {"MainAndItsText",
         {G::Main, G::MainText},
         -1,
         {"@0 TextColor 3 0 252 248", "@0 BackColor 3 0 0 0", "@0 MainTextLines 1",
          "@0 MainText 80"},
         u"",
         0},
        {"Footer",
         {G::Footer},
         -1,
         {"@0 TextColor 4 0 0 248", "@0 BackColor 4 248 252 248"},
         u"",
         0},
        {"Brightness", {G::Brightness}, -1, {"@0 Brightness 2"}, u"", 0},
        {"Welcome",
         {G::Welcome},
         -1,
         {"@0 WelcomeLine1 20", "@0 wait", "@0 WelcomeLine2 33", "@0 wait", "@0 WelcomeScroll 0"},
         u"",
         0},
        {"WelcomeUnanswered",
         {G::Welcome},
         3,
         {"@0 WelcomeLine1 20", "@0 wait", "@0 WelcomeLine2 33", "@0 wait"},
         u"Not found the devies:no answer",
         0},
        {"WelcomeLineFails", {G::Welcome}, 0, {"@0 WelcomeLine1 20"}, u"no answer", 0},
        {"CodePage", {G::CodePage}, -1, {"@0 InterChar 0", "@0 CodePage 0"}, u"", 1000},
        {"CodePageFails", {G::CodePage}, 1, {"@0 InterChar 0", "@0 CodePage 0"}, u"no answer", 0},
        {"InterCharFails", {G::CodePage}, 0, {"@0 InterChar 0"}, u"no answer", 0},
    };
}

class SettingGroupTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(SettingGroupTest, SendsItsCommandsWithItsOwnWaitsAndStopsAtTheFirstFailure) {
    const GroupCase& c = GetParam();
    ManualClock clock;
    // Puts the manual clock in place before anything is sent, so the 1000 ms pause moves this
    // clock and can be read from it at the end.
    ScopedClock useClock(clock);
    NotingSender sender(clock);
    sender.failAt = c.failAt;
    std::vector<AllDownloadCommand> commands;
    // Each group is fetched by its own call, which keeps the order of the case; one call with
    // several groups would return them in list order.
    for (SettingGroup group : c.groups) {
        for (AllDownloadCommand& command : SettingGroupCommands(Defaults(), {group})) {
            commands.push_back(std::move(command));
        }
    }
    std::u16string errText;
    // The wait goes through the sender as well, so it is noted between the commands and can be the
    // call that fails.
    const bool ok = SendSettingGroup(
        commands, sender, [&](std::u16string& e) { return sender.Wait(e); }, errText);
    EXPECT_EQ(sender.calls, c.calls);
    EXPECT_EQ(ok, c.failAt < 0);
    // The text is checked only after a failure, since successful calls also write to their error
    // text.
    if (c.failAt >= 0) {
        EXPECT_EQ(errText, c.errText);
    }
    // Catches a pause after the last command, which no noted call would show.
    EXPECT_EQ(std::chrono::duration_cast<milliseconds>(clock.Now().time_since_epoch()).count(),
              c.endMs);
}

// The case name becomes part of the test name, so it must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Buttons, SettingGroupTest, ::testing::ValuesIn(Cases()),
                         [](const auto& p) { return std::string(p.param.name); });

// Every command of the record's two lists belongs to one group, and the groups of two lists
// come in list order: a button sends what All Download sends, in the same order.
TEST(SettingGroupCommandsTest, TheGroupsTogetherAreTheTwoListsInTheirOrder) {
    const TDisplayInfo info = Defaults();
    std::vector<AllDownloadCommand> lists = AllDownloadCommands(info);
    // The rest of the settings follows the first list, and this joined order is the one the groups
    // are measured against.
    for (AllDownloadCommand& rest : RestOfSettingsCommands(info)) {
        lists.push_back(std::move(rest));
    }
    using G = SettingGroup;
    // The groups are passed out of order on purpose, with Basic before Header and Brightness last;
    // the result must still follow the lists and not the argument.
    const std::vector<AllDownloadCommand> grouped =
        SettingGroupCommands(info, {G::Basic, G::PictureShow, G::MainText, G::CodePage, G::Welcome,
                                    G::Footer, G::Main, G::Header, G::Brightness});
    // Equal sizes rule out a command that is lost or returned twice, and stopping here keeps the
    // loop from indexing past a shorter result.
    ASSERT_EQ(grouped.size(), lists.size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // Compares the command alone, not the values it carries.
        EXPECT_EQ(grouped[i].command, lists[i].command) << i;
    }
}

}  // namespace
}  // namespace zoptra

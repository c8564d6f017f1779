// "All Download": the fourteen commands, their report lines and the icon of the final box,
// against the virtual display, a silent one and a port that is not there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "comm/Line.h"
#include "core/DisplayInfo.h"
#include "engine/AllDownload.h"
#include "engine/Engine.h"
#include "protocol/LcdPort.h"
#include "tests/engine/EngineTestSupport.h"
#include "tools/vdisplay/VirtualDisplay.h"

namespace zoptra::testing {
namespace {

const char16_t* const kLabels[] = {
    u"Brightness adjustment :",
    u"Header TextColor :",
    u"Header BackgroudColor :",
    u"Header Mode :",
    u"Text TextColor :",
    u"Text BackgroudColor :",
    u"Main Mode :",
    u"Footer TextColor :",
    u"Footer BackgroudColor :",
    u"Line1 Setting :",
    u"Line2 Setting :",
    u"Line2 Scroll Setting :",
    u"InterChar Setting :",
    u"CodePage Setting :",
};

// The label filled up with blanks to 30 characters, then the word and one blank.
std::u16string Line(const char16_t* label, bool ok) {
    std::u16string line = label;
    line.resize(30, u' ');
    return line + (ok ? u"Success " : u"Failed ");
}

TDisplayInfo SomeSettings() {
    TDisplayInfo info;
    info.back_light_set = 1;          // "20%"
    info.tp_font_rgb_888 = 0x0000FF;  // red
    info.tp_back_rgb_888 = 0x00FF00;  // green
    info.tp_mode = 9;
    info.font_Foreground_color_888 = 0xFF0000;  // blue
    info.font_Background_color_888 = 0x000000;
    info.line_mode = 2;
    info.bm_font_rgb_888 = 0xFFFFFF;
    info.bm_back_rgb_888 = 0x000000;
    info.wel_mess1 = "Welcome             ";
    info.wel_mess2 = std::string("Second line") + std::string(49, ' ');
    info.temp2 = 6;
    info.Char_No = 3;
    info.Expand_Char_No = 21;
    return info;
}

class AllDownloadJob : public ::testing::Test {
  protected:
    void TearDown() override {
        LcdClose(link);
        display.reset();
    }

    void StartDisplay(DisplayFaults faults) {
        VirtualDisplayOptions options;
        options.modelName = "TQ410-MK";
        options.baud = 38400;
        options.faults = faults;
        options.registerPort = false;
        display = std::make_unique<VirtualDisplay>(options);
        std::string error;
        ASSERT_TRUE(display->Start(&error)) << error;
        const std::string port = display->PortPath();
        link.settings.port = std::u16string(port.begin(), port.end());
        link.settings.baudRate = 38400;
    }

    RecordingHost host;
    std::unique_ptr<VirtualDisplay> display;
    zoptra::Line link;
};

TEST_F(AllDownloadJob, EveryCommandReachesTheDisplay) {
    StartDisplay({});
    Engine engine(host, link);
    const AllDownloadReport report = engine.AllDownload(SomeSettings());

    std::u16string expected = u"Download: \r\n\r\n";
    for (const char16_t* label : kLabels) {
        expected += Line(label, true) + u"\r\n";
    }
    EXPECT_EQ(report.jobReport, expected);
    EXPECT_EQ(report.lines.size(), 14u);
    EXPECT_FALSE(report.anyFailed);
    EXPECT_EQ(report.icon, MsgIcon::Information);
    EXPECT_EQ(engine.State().JobReport, expected);  // a later time-out shows it

    ASSERT_TRUE(display->WaitQuiet());
    const TDisplayInfo shown = display->Settings();
    EXPECT_EQ(display->Screen().brightness, 1);
    EXPECT_EQ(shown.tp_font_rgb_565, 0xF800);
    EXPECT_EQ(shown.tp_back_rgb_565, 0x07E0);
    EXPECT_EQ(shown.tp_mode, 9);
    EXPECT_EQ(shown.font_Foreground_color_565, 0x001F);
    EXPECT_EQ(shown.line_mode, 2);
    EXPECT_EQ(shown.bm_font_rgb_565, 0xFFFF);
    EXPECT_EQ(shown.wel_mess1, SomeSettings().wel_mess1);
    EXPECT_EQ(shown.wel_mess2, SomeSettings().wel_mess2);
    EXPECT_EQ(shown.temp2, 6);
    EXPECT_EQ(shown.Char_No, 3);
    EXPECT_EQ(shown.Expand_Char_No, 21);
    // Sections: progress shown before each, the port closed afterwards.
    EXPECT_EQ(host.itemTexts.size(), 6u);
    EXPECT_EQ(host.itemTexts.front().first, u"Brightness adjustment ...");
    EXPECT_EQ(host.itemTexts.back().first, u"CodePage Settings ...");
    EXPECT_EQ(host.beginKinds, (std::vector<ProgressKind>{ProgressKind::Settings}));
    EXPECT_EQ(host.endProgressCalls, 1);
    EXPECT_EQ(link.display, nullptr);
}

TEST_F(AllDownloadJob, ASilentDisplayFailsEveryCommand) {
    ManualClock clock;  // 13 waits of 51 probes each run at once
    ScopedClock useClock(clock);
    DisplayFaults faults;
    faults.silent = true;
    StartDisplay(faults);
    Engine engine(host, link);
    const AllDownloadReport report = engine.AllDownload(SomeSettings());
    ASSERT_EQ(report.lines.size(), 14u);
    // The commands without a reply are judged by the wait that follows them.
    for (std::size_t i = 0; i < 14; ++i) {
        EXPECT_EQ(report.lines[i], Line(kLabels[i], false)) << i;
    }
    EXPECT_TRUE(report.anyFailed);
    EXPECT_EQ(report.icon, MsgIcon::Warning);
}

TEST_F(AllDownloadJob, NoDisplayOnTheLineGivesFourteenFailedLines) {
    ManualClock clock;
    ScopedClock useClock(clock);
    link.settings.port = u"/dev/zoptra-no-such-port";
    link.settings.baudRate = 9600;
    Engine engine(host, link);
    const AllDownloadReport report = engine.AllDownload(SomeSettings());
    ASSERT_EQ(report.lines.size(), 14u);
    for (std::size_t i = 0; i < 14; ++i) {
        EXPECT_EQ(report.lines[i], Line(kLabels[i], false)) << i;
    }
    EXPECT_EQ(report.icon, MsgIcon::Warning);
}

// Breaks All Download off when its first command has set its progress, that is just before
// the wait for the display that follows it, and notes the clock then.
class BreakingOffHost : public RecordingHost {
  public:
    Engine* engine = nullptr;
    Clock::time_point brokeOffAt{};
    void StepProgress(int position, int itemPos) override {
        RecordingHost::StepProgress(position, itemPos);
        if (position == 100 && engine != nullptr) {
            engine->BreakOffAllDownload();
            brokeOffAt = ActiveClock().Now();
            engine = nullptr;
        }
    }
};

TEST_F(AllDownloadJob, BrokenOffDuringAWaitItGivesUpAtOnce) {
    ManualClock clock;  // moves only with the sleeps of the waits
    ScopedClock useClock(clock);
    DisplayFaults faults;
    faults.silent = true;
    StartDisplay(faults);
    BreakingOffHost breaking;
    Engine engine(breaking, link);
    breaking.engine = &engine;
    const AllDownloadReport report = engine.AllDownload(SomeSettings());

    // The wait in progress stops before its first probe (a whole wait is 51 probes, each more
    // than 100 ms), and no later command goes out.
    EXPECT_LT(clock.Now() - breaking.brokeOffAt, std::chrono::milliseconds(100));
    ASSERT_EQ(report.lines.size(), 1u);
    EXPECT_EQ(report.lines[0], Line(kLabels[0], false));
    EXPECT_EQ(breaking.endProgressCalls, 1);
    EXPECT_EQ(link.display, nullptr);
}

}  // namespace
}  // namespace zoptra::testing

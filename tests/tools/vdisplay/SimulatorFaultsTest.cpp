// Each fault switch has its effect, and the switches are read from their command-line names.

#include "tests/tools/vdisplay/SimulatorFixture.h"
#include "tools/vdisplay/DisplayFaults.h"

namespace zoptra::test {
namespace {

using std::chrono::milliseconds;

const std::string kIdentify = Bytes({0x02, 0x07, 0x16, 0x01});
const std::string kColour = Bytes({0x02, 0x07, 0x0E, 0x01, 0x02, 0x03});

DisplayFaults Faults(std::initializer_list<const char*> switches) {
    DisplayFaults faults;
    for (const char* s : switches) {
        std::string error;
        EXPECT_TRUE(ApplyFaultSwitch(s, faults, &error)) << s << ": " << error;
    }
    return faults;
}

TEST_F(SimulatorTest, AnswerFaultsChangeWhatComesBack) {
    const std::string name = std::string("TQ410-MK") + '\0';
    Make("TQ410-MK", Faults({"silent"}));
    EXPECT_TRUE(sim().Feed(kIdentify).empty());
    EXPECT_EQ(sim().Settings().font_Foreground_color_565, 2047);
    sim().Feed(kColour);
    EXPECT_NE(sim().Settings().font_Foreground_color_565, 2047);  // it still listens

    Make("TQ410-MK", Faults({"late=300"}));
    auto out = sim().Feed(kIdentify);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].delay, milliseconds(300));
    EXPECT_EQ(out[0].bytes, name);

    Make("TQ410-MK", Faults({"split=4"}));
    out = sim().Feed(kIdentify);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].bytes, "TQ41");
    EXPECT_EQ(out[1].delay, milliseconds(DisplayFaults::kSplitGapMs));
    EXPECT_EQ(Joined(out), name);

    Make("TQ410-MK", Faults({"garbage=7879"}));
    EXPECT_EQ(Send(kIdentify), "xy" + name);

    Make("TQ410-MK", Faults({"wrong-echo"}));
    EXPECT_EQ(Send(kColour), Bytes({0x02, 0x07, 0x0E, 0x01, 0x02, 0x04}));

    Make("TQ410-MK", Faults({"unknown-model"}));
    EXPECT_EQ(Send(kIdentify), std::string("TQ999-XX") + '\0');
    Make("TQ410-MK", Faults({"unknown-model=tq410-mk"}));
    EXPECT_EQ(Send(kIdentify), std::string("tq410-mk") + '\0');
}

class TransferFaultTest : public SimulatorTest {
  protected:
    // Starts a block transfer of `size` bytes at 0x1000; returns the first request.
    std::string Begin(std::uint32_t size) {
        Send(Bytes({0x02, 0x10, 0x00, 0x00, 0x10, 0x00}) + Be32Bytes(size));
        return Send(Bytes({0x02, 0x07, 0x27, 0x27, 0x27}));
    }
    std::vector<DisplayEmission> Block(std::uint32_t b) {
        return sim().Feed(BlockFrame(b, std::string(256, static_cast<char>(b))));
    }
};

TEST_F(TransferFaultTest, StopAfterBlockAsksForNothingMore) {
    Make("TQ410--MKA", Faults({"stop-after=1"}));
    ASSERT_EQ(Begin(1024), Request(0));
    EXPECT_EQ(Joined(Block(0)), Request(1));
    EXPECT_TRUE(Block(1).empty());
    EXPECT_EQ(sim().Phase(), TransferPhase::Stopped);
    EXPECT_TRUE(sim().Flash().empty());
}

TEST_F(TransferFaultTest, WrongEndCrcDiffersFromTheStoredItem) {
    Make("TQ410--MKA", Faults({"wrong-end-crc"}));
    Begin(256);
    const std::string end = Joined(Block(0));
    const std::uint16_t stored = Crc16OfText(sim().Flash().at(0x1000));
    ASSERT_EQ(end.size(), 16u);
    EXPECT_EQ(end.substr(0, 14), EndFrame(stored).substr(0, 14));
    EXPECT_NE(end.substr(14), Crc16Bytes(stored));
}

TEST_F(TransferFaultTest, GarbageBetweenFramesComesBeforeLaterRequestsAndTheEnd) {
    Make("TQ410--MKA", Faults({"garbage-between-frames"}));
    EXPECT_EQ(Begin(512), Request(0));
    EXPECT_EQ(Joined(Block(0)), "xy\r\n" + Request(1));
    const std::string end = Joined(Block(1));
    EXPECT_EQ(end.substr(0, 4), "xy\r\n");
    EXPECT_EQ(end.size(), 20u);
}

TEST_F(TransferFaultTest, BrokenHeadComesBeforeTheRequestForItsBlock) {
    Make("TQ410--MKA", Faults({"broken-head=1"}));
    EXPECT_EQ(Begin(512), Request(0));
    const std::string second = Joined(Block(0));
    EXPECT_EQ(second.size(), 32u);
    EXPECT_EQ(second.substr(0, 5), "ACT=?");
    EXPECT_EQ(second.substr(16), Request(1));
}

TEST_F(TransferFaultTest, CloseLineDropsTheLineAfterItsBlock) {
    Make("TQ410--MKA", Faults({"close-line=0"}));
    Begin(512);
    const auto out = Block(0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].closeLine);
    EXPECT_EQ(sim().Phase(), TransferPhase::LineClosed);
    EXPECT_TRUE(sim().Feed(kIdentify).empty());
}

TEST_F(SimulatorTest, MakeFileFaultsTakeTheReportAway) {
    const std::string file(600, 'f');
    const std::string command = Bytes({0x02, 0x07, 0x05, 0x01}) + "a.bin,600,1\n";
    struct Case {
        const char* fault;
        bool report;
        bool stored;
        TransferPhase phase;
    } cases[] = {{"no-crc-report", false, true, TransferPhase::Idle},
                 {"stop-after=0", false, false, TransferPhase::Stopped}};
    for (const auto& c : cases) {
        Make("TQ630-MK", Faults({c.fault}));
        EXPECT_EQ(Send(command), "OK\r\n");
        EXPECT_EQ(!Send(file).empty(), c.report) << c.fault;
        EXPECT_EQ(sim().Files().count("a.bin") == 1, c.stored) << c.fault;
        EXPECT_EQ(sim().Phase(), c.phase) << c.fault;
    }
    Make("TQ630-MK", Faults({"wrong-end-crc"}));
    Send(command);
    EXPECT_NE(Send(file), std::to_string(Crc16OfText(file)) + "\n");
    Make("TQ630-MK", Faults({"close-line=1"}));
    Send(command);
    const auto out = sim().Feed(file);
    ASSERT_FALSE(out.empty());
    EXPECT_TRUE(out.back().closeLine);
}

TEST(FaultSwitches, NamesAndArgumentsAreChecked) {
    struct Case {
        const char* text;
        bool good;
    } cases[] = {
        {"silent", true},       {"silent=1", false},       {"late=250", true},
        {"late", false},        {"late=-5", false},        {"late=12ms", false},
        {"split=0", false},     {"split=8", true},         {"garbage", true},
        {"garbage=0A0", false}, {"garbage=zz", false},     {"stop-after=3", true},
        {"close-line=", false}, {"broken-head", true},     {"no-such-fault", false},
        {"wrong-keys", true},   {"unknown-model=", false}, {"garbage-between-frames=FF", true},
        {"read-late=5", true},  {"read-late", false},      {"read-late=10001", false},
    };
    for (const auto& c : cases) {
        DisplayFaults faults;
        faults.lateMs = 7;
        std::string error;
        EXPECT_EQ(ApplyFaultSwitch(c.text, faults, &error), c.good) << c.text;
        if (!c.good) {
            EXPECT_FALSE(error.empty()) << c.text;
            EXPECT_EQ(faults.lateMs, 7) << c.text;  // nothing applied
        }
    }
}

TEST(FaultSwitches, ArgumentsLandInTheirFields) {
    DisplayFaults faults;
    std::string error;
    ASSERT_TRUE(ApplyFaultSwitch("late=250", faults, &error));
    ASSERT_TRUE(ApplyFaultSwitch("stop-after=3", faults, &error));
    ASSERT_TRUE(ApplyFaultSwitch("broken-head", faults, &error));
    ASSERT_TRUE(ApplyFaultSwitch("garbage=0D0A", faults, &error));
    ASSERT_TRUE(ApplyFaultSwitch("read-late=5", faults, &error));
    EXPECT_EQ(faults.lateMs, 250);
    EXPECT_EQ(faults.readLateMs, 5);
    EXPECT_EQ(faults.stopAfterBlock, 3);
    EXPECT_EQ(faults.brokenHeadBeforeBlock, 0);
    EXPECT_EQ(faults.garbageBefore, "\r\n");
}

}  // namespace
}  // namespace zoptra::test

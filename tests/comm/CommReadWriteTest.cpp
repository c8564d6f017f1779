// The Comm functions over the scripted line: their texts, null handles and the time bounds of
// their waits, measured on a clock that only moves when a wait moves it.
#include <gtest/gtest.h>

#include <chrono>

#include "Bytes.h"
#include "comm/Comm.h"
#include "comm/testing/FakeSerialLine.h"
#include "core/Clock.h"

namespace zoptra {
namespace {

using namespace std::chrono_literals;
using test::Hex;

class CommReadWriteTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(CommOpen(port, u"/dev/ttyUSB0", 9600), 1); }
    void TearDown() override { CommCloseHandle(port); }

    std::chrono::nanoseconds Elapsed() const { return clock.Now() - begin; }

    ManualClock clock;
    ScopedClock useClock{clock};
    Clock::time_point begin = clock.Now();
    ScopedFakePorts ports;
    FakeSerialLine& line = ports.Add("/dev/ttyUSB0");
    CommHandle port = nullptr;
    std::u16string err;
};

TEST_F(CommReadWriteTest, BytesFedForLaterAreNotThereBeforeTheirTime) {
    line.FeedAfter(50ms, "late");
    std::string data;
    EXPECT_FALSE(CommRead(port, data, err));
    clock.Advance(49ms);
    EXPECT_FALSE(CommRead(port, data, err));
    clock.Advance(1ms);
    EXPECT_TRUE(CommRead(port, data, err));
    EXPECT_EQ(data, "late");
}

TEST_F(CommReadWriteTest, NullHandleReadsNothing) {
    std::string data = "x";
    EXPECT_FALSE(CommRead(nullptr, data, err));
    EXPECT_EQ(data, "");
    EXPECT_EQ(err, u"Failed to read data");
}

TEST_F(CommReadWriteTest, WriteSendsHeadThenTailAsOneWrite) {
    EXPECT_TRUE(CommWrite(port, Hex("02 07"), err, Hex("16 01")));
    EXPECT_EQ(err, u"OK");
    EXPECT_EQ(line.Writes(), std::vector<std::string>{Hex("02 07 16 01")});
}

TEST_F(CommReadWriteTest, EmptyWriteSucceedsAndPutsNothingOnTheLine) {
    EXPECT_TRUE(CommWriteOverlapped(port, "", err));
    EXPECT_EQ(err, u"OK");
    EXPECT_TRUE(line.Writes().empty());
}

TEST_F(CommReadWriteTest, WriteOnNullHandleReportsTheInvalidHandleCode) {
    EXPECT_FALSE(CommWriteOverlapped(nullptr, "x", err));
    EXPECT_EQ(err, u"3: 6");
}

TEST_F(CommReadWriteTest, StalledWriteGivesUpAfter100MsPerBytePlusOneSecond) {
    line.StallWrites(true);
    EXPECT_FALSE(CommWrite(port, "abcde", err));
    EXPECT_EQ(err, u"Serial port write timed out !");
    EXPECT_EQ(Elapsed(), 1500ms);
}

TEST_F(CommReadWriteTest, OtherDeviceErrorsOfAWriteCountAsDone) {
    line.FailWrites(PortWriteResult::Failed);
    EXPECT_TRUE(CommWrite(port, "abc", err));
    EXPECT_EQ(err, u"OK");
}

TEST_F(CommReadWriteTest, ReceiveWaitEndsWhenTheFirstByteArrives) {
    line.FeedAfter(30ms, "x");
    EXPECT_EQ(CommWaitReceive(port, 100ms), PortWaitResult::Readable);
    EXPECT_EQ(Elapsed(), 30ms);
}

TEST_F(CommReadWriteTest, ReceiveWaitTimesOutWhenNothingComesInTime) {
    line.FeedAfter(300ms, "x");
    EXPECT_EQ(CommWaitReceive(port, 100ms), PortWaitResult::TimedOut);
    EXPECT_EQ(Elapsed(), 100ms);
    EXPECT_FALSE(CommIsHungUp(port));
}

TEST_F(CommReadWriteTest, ReceiveWaitOnNullHandleCountsAsHungUp) {
    EXPECT_EQ(CommWaitReceive(nullptr, 1s), PortWaitResult::HungUp);
    EXPECT_TRUE(CommIsHungUp(nullptr));
    EXPECT_EQ(Elapsed(), 0ns);
}

TEST_F(CommReadWriteTest, PurgeDropsWhatIsWaiting) {
    line.FeedReceived("junk");
    CommPurgeInput(port);
    CommPurgeInput(nullptr);
    std::string data;
    EXPECT_FALSE(CommRead(port, data, err));
}

}  // namespace
}  // namespace zoptra

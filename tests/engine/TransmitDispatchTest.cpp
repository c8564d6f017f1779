// The dispatch of received frames (TransmitSwap, TransmitExp) on the queue, without threads.

#include <gtest/gtest.h>

#include <string>

#include "core/Crc16.h"
#include "engine/DownloadQueue.h"
#include "tests/engine/EngineTestSupport.h"

namespace zoptra::testing {
namespace {

using namespace std::string_literals;

// Feeds hand-built frames to the queue's TransmitSwap and checks the answers, the log, the
// counters and the bytes left in the read buffer. InItem must run first, since it puts the queue
// inside an item whose data and CRC the frames are judged against. The end frame built here
// carries the CRC with its high byte first, and its s suffix keeps the two zero bytes that a plain
// literal would lose.
std::string EndFrame(std::uint16_t crc) {
    return "ACT=9,L=000,\0\0"s + static_cast<char>(crc >> 8) + static_cast<char>(crc & 0xFF);
}

class TransmitDispatch : public ::testing::Test {
  protected:
    // The queue in the middle of the item at pos, the end mark next.
    void InItem(int pos, std::string data) {
        // Clears the list before marking the item, so that nothing but the end mark follows it.
        DownloadState& s = queue.State();
        SetDownListNull(s);
        s.DownList[static_cast<std::size_t>(pos)] = true;
        s.DownloadPos = pos;
        // Taken before the data is moved away below.
        s.DownloadCrc = Crc16OfText(data);
        s.DownloadCrcBytes = Crc16Bytes(s.DownloadCrc);
        s.DownloadData = std::move(data);
    }

    ManualClock clock;
    ScopedClock useClock{clock};
    RecordingHost host;
    ScriptedLine line;
    // Declared last because members are built in order: host, line and the clock in use must exist
    // before the queue.
    DownloadQueue queue{host, line, std::make_unique<ManualWatchdog>()};
};

TEST_F(TransmitDispatch, ABlockRequestIsAnsweredWithThatBlock) {
    InItem(6, Pattern(100));
    queue.TransmitSwap(RequestFrame(0));
    EXPECT_EQ(line.answeredBlocks, (std::vector<std::string>{Pattern(100)}));
    EXPECT_EQ(host.steps, (std::vector<std::pair<int, int>>{{1, 6}}));
    EXPECT_TRUE(queue.State().sReadBuff.empty());
}

TEST_F(TransmitDispatch, ARequestBeyondTheDataIsAnsweredWithNothingToPad) {
    InItem(6, Pattern(300));
    // Block 2 of 300 bytes would start at 512. The request still gets an answer, an empty one, and
    // the item goes on: block 1 then brings the last 44 bytes.
    queue.TransmitSwap(RequestFrame(2));
    EXPECT_EQ(line.answeredBlocks, (std::vector<std::string>{""}));
    queue.TransmitSwap(RequestFrame(1));
    EXPECT_EQ(line.answeredBlocks.back(), Pattern(300).substr(256));
}

TEST_F(TransmitDispatch, TheEndOfAFontLogsAndCountsIt) {
    InItem(6, Pattern(500));
    // The end mark is next, so finishing this item also ends the run and shows the totals.
    queue.TransmitSwap(EndFrame(Crc16OfText(Pattern(500))));
    EXPECT_EQ(host.log, (std::vector<LogLine>{{u"CP850 [Succeed]", false}}));
    EXPECT_EQ(queue.State().Statistics_S, 1);
    EXPECT_EQ(host.boxes.back().text, u"Done! [Succeed 1 / Failed 0]");
}

TEST_F(TransmitDispatch, TheEndOfAPictureIsCountedWithoutALogLine) {
    InItem(80, Pattern(500));
    queue.TransmitSwap(EndFrame(Crc16OfText(Pattern(500))));
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(queue.State().Statistics_S, 1);
}

TEST_F(TransmitDispatch, AWrongCrcCountsAsFailed) {
    InItem(6, Pattern(500));
    // Flipping one bit guarantees a CRC that differs from the right one.
    queue.TransmitSwap(EndFrame(static_cast<std::uint16_t>(Crc16OfText(Pattern(500)) ^ 1)));
    EXPECT_EQ(host.log, (std::vector<LogLine>{{u"CP850 [Failed]:CRC check error", true}}));
    EXPECT_EQ(queue.State().Statistics_F, 1);
    EXPECT_EQ(host.boxes.back().text, u"Done! [Succeed 0 / Failed 1]");
}

TEST_F(TransmitDispatch, BytesBehindTheEndOfAnItemStayForTheNextReader) {
    InItem(6, Pattern(500));
    // The two bytes in front of the end frame are skipped. The request behind it is neither
    // answered nor dropped, because the item is already over.
    queue.TransmitSwap("\x78\x79"s + EndFrame(Crc16OfText(Pattern(500))) + RequestFrame(1));
    EXPECT_EQ(queue.State().Statistics_S, 1);
    EXPECT_TRUE(line.answeredBlocks.empty());
    EXPECT_EQ(queue.State().sReadBuff, RequestFrame(1));
}

TEST_F(TransmitDispatch, UploadFramesAreConsumedAndIgnored) {
    InItem(6, Pattern(500));
    // The length 00A is hexadecimal and matches the ten digits of data. They stand in a separate
    // literal because the \x01 escape would otherwise swallow them as further hex digits.
    const std::string upload = "ACT=3,L=00A,\0\0\0\x01"s + "0123456789" + "\x12\x34"s;
    const std::string uploadEnd = "ACT=8,L=000,\0\0\x56\x78\0\0"s;
    queue.TransmitSwap(upload + uploadEnd + RequestFrame(0));
    EXPECT_EQ(line.answeredBlocks.size(), 1u);
    EXPECT_TRUE(host.log.empty());
    EXPECT_TRUE(queue.State().sReadBuff.empty());
}

}  // namespace
}  // namespace zoptra::testing

// Reassembly of the display's frames from the bytes as they arrive.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FrameReader.h"

namespace zoptra {
namespace {

using namespace std::string_literals;

// The display's request for block b: "ACT=0,L=000," and the block number, 16 bytes.
std::string Request(unsigned b) {
    std::string frame = "ACT=0,L=000,";
    frame += static_cast<char>((b >> 24) & 0xFF);
    frame += static_cast<char>((b >> 16) & 0xFF);
    frame += static_cast<char>((b >> 8) & 0xFF);
    frame += static_cast<char>(b & 0xFF);
    return frame;
}

// Feeds the pieces one after the other and takes every frame that completes.
std::vector<std::string> Frames(const std::vector<std::string>& pieces, std::string& buffer) {
    std::vector<std::string> frames;
    for (const std::string& piece : pieces) {
        buffer += piece;
        while (auto frame = TakeFrame(buffer)) {
            frames.push_back(frame->bytes);
        }
    }
    return frames;
}

struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> frames;
    std::string left;  // what stays in the buffer
};

class FrameReaderCases : public ::testing::TestWithParam<Case> {};

TEST_P(FrameReaderCases, TakesTheCompleteFramesAndKeepsTheRest) {
    const Case& c = GetParam();
    std::string buffer;
    EXPECT_EQ(Frames(c.pieces, buffer), c.frames);
    EXPECT_EQ(buffer, c.left);
}

const std::string kType3Ten = "ACT=3,L=00A,\0\0\0\x01"s + "0123456789" + "\x12\x34"s;  // 28 bytes
const std::string kType8 = "ACT=8,L=000,\0\0\x56\x78\0\0"s;                            // 18 bytes
const std::string kType9 = "ACT=9,L=000,\0\0\xAB\xCD"s;                                // 16 bytes

INSTANTIATE_TEST_SUITE_P(
    Stream, FrameReaderCases,
    ::testing::Values(
        Case{"JunkBeforeARequestIsDropped", {"\x78\x79" + Request(3)}, {Request(3)}, ""},
        Case{"SplitRequestCompletesWithItsSecondPart",
             {Request(5).substr(0, 10), Request(5).substr(10)},
             {Request(5)},
             ""},
        Case{
            "FirstPartAloneGivesNothing", {Request(5).substr(0, 10)}, {}, Request(5).substr(0, 10)},
        Case{"TwoRequestsInOneChunkAreBothTaken",
             {Request(1) + Request(2)},
             {Request(1), Request(2)},
             ""},
        Case{"FewerThanSixteenJunkBytesStay", {"garbage-bytes"}, {}, "garbage-bytes"},
        Case{"Type3TakenOnlyWithAllItsBytes",
             {kType3Ten.substr(0, 27), kType3Ten.substr(27)},
             {kType3Ten},
             ""},
        Case{
            "Type3WithOneByteMissingWaits", {kType3Ten.substr(0, 27)}, {}, kType3Ten.substr(0, 27)},
        Case{"Type8NeedsEighteenBytes", {kType8.substr(0, 17), kType8.substr(17)}, {kType8}, ""},
        Case{"Type9IsSixteenBytes", {kType9 + "xy"}, {kType9}, "xy"},
        Case{"BrokenHeadIsPassedOver",
             {"ACT=?,L=XYZ,\x01\x02\x03\x04"s + Request(7)},
             {Request(7)},
             ""},
        Case{"LengthNotHexIsPassedOver", {"ACT=3,L=0G0,\0\0\0\0"s + Request(8)}, {Request(8)}, ""},
        Case{"UnknownTypeDigitIsPassedOver",
             {"ACT=5,L=000,\0\0\0\0"s + Request(9)},
             {Request(9)},
             ""},
        Case{"JunkBetweenFrames",
             {Request(1) + "\x78\x79\r\n" + Request(2)},
             {Request(1), Request(2)},
             ""},
        Case{"LowerCaseLengthDigitsAreRead",
             {"ACT=3,L=00a,\0\0\0\x01"s + "0123456789" + "\x12\x34"s},
             {kType3Ten.substr(0, 8) + "00a" + kType3Ten.substr(11)},
             ""}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(FrameReader, ByteByByteDeliveryGivesTheSameFramesAsOneChunk) {
    const std::string stream = "\x01\x02"s + Request(0) + kType3Ten + "zz" + Request(1) + kType9 +
                               "ACT=?,L=XYZ,abcd" + kType8 + Request(65536);
    std::string bulkBuffer;
    const std::vector<std::string> bulk = Frames({stream}, bulkBuffer);
    std::vector<std::string> pieces;
    for (const char c : stream) {
        pieces.emplace_back(1, c);
    }
    std::string byteBuffer;
    EXPECT_EQ(Frames(pieces, byteBuffer), bulk);
    EXPECT_EQ(byteBuffer, bulkBuffer);
    EXPECT_EQ(bulk.size(), 6u);
}

TEST(FrameReader, EndlessJunkKeepsTheBufferSmall) {
    std::string buffer;
    for (int i = 0; i < 1000; ++i) {
        buffer += std::string(4096, static_cast<char>('a' + i % 26));
        EXPECT_FALSE(TakeFrame(buffer).has_value());
        EXPECT_LT(buffer.size(), 16u);
    }
}

TEST(FrameReader, AnOverlongUploadHeadIsBoundedByItsLength) {
    // L = FFF: the frame is 4095 + 18 bytes; it is taken whole, and no more is held.
    std::string frame = "ACT=3,L=FFF,\0\0\0\0"s + std::string(4095, 'd') + "\0\0"s;
    std::string buffer = frame.substr(0, 4112);
    EXPECT_FALSE(TakeFrame(buffer).has_value());
    EXPECT_EQ(buffer.size(), 4112u);
    buffer += frame.substr(4112) + Request(4);
    auto first = TakeFrame(buffer);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->type, FrameType::UploadBlock);
    EXPECT_EQ(first->bytes.size(), 4113u);
    auto second = TakeFrame(buffer);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->type, FrameType::BlockRequest);
}

TEST(FrameReader, NumberAndCrcBytesAreTakenFromTheirPlaces) {
    const std::string end = "ACT=9,L=000,\x01\x02\xAB\xCD"s;
    EXPECT_EQ(FrameNumberBytes(end), "\x01\x02\xAB\xCD"s);
    EXPECT_EQ(FrameCrcBytes(end), "\xAB\xCD"s);
    EXPECT_EQ(FrameNumberBytes(Request(7)), "\0\0\0\x07"s);
    // A cut frame gives what it has, never bytes from beyond it.
    EXPECT_EQ(FrameCrcBytes("ACT=9,L=000,\x01\x02\xAB"s), "\xAB"s);
    EXPECT_EQ(FrameNumberBytes("ACT=9"s), ""s);
}

TEST(FrameReader, FrameNumberIsBigEndian) {
    EXPECT_EQ(FrameNumber(Request(0x01020304)), 0x01020304u);
    EXPECT_EQ(FrameNumber(Request(0xFFFFFFFF)), 0xFFFFFFFFu);
    EXPECT_EQ(FrameNumber(Request(2)), 2u);
}

}  // namespace
}  // namespace zoptra

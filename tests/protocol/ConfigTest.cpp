#include "ProtocolFixture.h"
#include "protocol/LcdConfig.h"

namespace zoptra {
namespace {

using namespace test;

const std::string kRead = Hex("02 07 16 05");

std::u16string WithNul(std::u16string_view text) {
    std::u16string s(text);
    s.push_back(u'\0');
    return s;
}

class Configuration : public ProtocolTest {};

TEST_F(Configuration, ReplyInPiecesGivesTheWholeTextWithItsFinalZero) {
    Answer(kRead,
           {{50ms, "{\"Baud_Rate\":"}, {400ms, "4,"}, {900ms, std::string("\"x\":1}\0", 7)}});
    std::u16string json = u"old";
    LcdGetConfiguration(link, err, json);
    EXPECT_EQ(json, WithNul(u"{\"Baud_Rate\":4,\"x\":1}"));
    EXPECT_EQ(err, u"OK");
    EXPECT_EQ(line.Writes(), std::vector<std::string>{kRead});
    EXPECT_EQ(link.display, nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Elapsed(), 900ms);
}

TEST_F(Configuration, SingleZeroByteGivesOneCharacter) {
    Answer(kRead, {{10ms, std::string(1, '\0')}});
    std::u16string json;
    LcdGetConfiguration(link, err, json);
    EXPECT_EQ(json, std::u16string(1, u'\0'));
}

TEST_F(Configuration, BytesCarryOverUnchanged) {
    Answer(kRead, {{10ms, std::string("\xE9\x80\xFF\0", 4)}});
    std::u16string json;
    LcdGetConfiguration(link, err, json);
    EXPECT_EQ(json, (std::u16string{u'\u00E9', u'\u0080', u'\u00FF', u'\0'}));
}

TEST_F(Configuration, CompleteJsonWithoutTheZeroTimesOut) {
    Answer(kRead, {{10ms, "{\"a\":1}"}});
    std::u16string json = u"old";
    LcdGetConfiguration(link, err, json);
    EXPECT_EQ(json, u"");
    EXPECT_EQ(err, u"Get configuration: Time out !");
    EXPECT_GT(Elapsed(), 100ms + 1296ms);
    EXPECT_LE(Elapsed(), 100ms + 1296ms + 1us);
    EXPECT_EQ(link.display, nullptr);
}

TEST_F(Configuration, ZeroInsideAReadIsNoEnd) {
    Answer(kRead, {{10ms, std::string("ab\0cd", 5)}, {300ms, std::string("ef\0", 3)}});
    std::u16string json;
    LcdGetConfiguration(link, err, json);
    EXPECT_EQ(json, WithNul(std::u16string(u"ab\0cdef", 7)));
}

TEST_F(Configuration, ReplyAtTheLimitCounts) {
    Answer(kRead, {{100ms + 1296ms, std::string("{}\0", 3)}});
    std::u16string json;
    LcdGetConfiguration(link, err, json);
    EXPECT_EQ(json, WithNul(u"{}"));
}

TEST_F(Configuration, ReplyJustAfterTheLimitIsLate) {
    Answer(kRead, {{100ms + 1296ms + 2us, std::string("{}\0", 3)}});
    std::u16string json;
    LcdGetConfiguration(link, err, json);
    EXPECT_EQ(json, u"");
    EXPECT_EQ(err, u"Get configuration: Time out !");
}

TEST_F(Configuration, FloodWithoutAnEndIsCutOffAtTheCap) {
    Answer(kRead, {{10ms, std::string(70000, '{')}});
    std::u16string json = u"old";
    LcdGetConfiguration(link, err, json);
    EXPECT_EQ(json, u"");
    EXPECT_EQ(err, u"Get configuration: Time out !");
    EXPECT_LE(Elapsed(), 100ms + 1296ms);
}

TEST_F(Configuration, OpenFailureLeavesJsonEmpty) {
    line.FailOpens(PortOpenFailure::Busy);
    std::u16string json = u"old";
    LcdGetConfiguration(link, err, json);
    EXPECT_EQ(json, u"");
    EXPECT_EQ(err, u" Error opening serial port!");
}

}  // namespace
}  // namespace zoptra

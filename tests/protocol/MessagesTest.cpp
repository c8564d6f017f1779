// Every message the PC sends, byte for byte.
#include <gtest/gtest.h>

#include <functional>

#include "../comm/Bytes.h"
#include "core/Crc16.h"
#include "protocol/Messages.h"

namespace zoptra {
namespace {

using test::Hex;
using test::Spaced;

// build is a function so that the message is made inside the test and not while the table is set
// up. bytes is upper-case hex with single spaces, and an empty string means that no message is
// built.
struct MessageCase {
    const char* name;
    std::function<std::string()> build;
    const char* bytes;
};

class MessageBytes : public ::testing::TestWithParam<MessageCase> {};

// The message is turned into hex before comparing, so a mismatch prints readable bytes and zero
// bytes inside it count too.
TEST_P(MessageBytes, AreExactlyTheWireBytes) {
    EXPECT_EQ(Spaced(GetParam().build()), GetParam().bytes);
}

// Areas 2, 3 and 4 have their own command bytes, 0B, 0E and 10 for text and 0C, 0F and 11 for
// background; other areas give an empty message. Numbers are coded in different ways: command set
// 12 is sent as the digits 31 32, and link speed 115200 as the four bytes 00 01 C2 00. Standby 120
// fits one byte, 78, but 300 is hex 12C and goes out as 12 and 0C. In PlaySelection bit 0 is
// picture 1 and bit 9 picture 10, so 0x0201 selects both.
INSTANTIATE_TEST_SUITE_P(
    Commands, MessageBytes,
    ::testing::Values(
        MessageCase{"Identify", [] { return msg::Identify(); }, "02 07 16 01"},
        MessageCase{"FirmwareVersion", [] { return msg::FirmwareVersion(); }, "02 07 16 02"},
        MessageCase{"ReadConfiguration", [] { return msg::ReadConfiguration(); }, "02 07 16 05"},
        MessageCase{"HeaderTextRed", [] { return msg::TextColor(2, 0xFF, 0, 0); },
                    "02 07 0B FF 00 00"},
        MessageCase{"MainTextColour", [] { return msg::TextColor(3, 1, 2, 3); },
                    "02 07 0E 01 02 03"},
        MessageCase{"FooterTextColour", [] { return msg::TextColor(4, 0x10, 0x20, 0x30); },
                    "02 07 10 10 20 30"},
        MessageCase{"HeaderBack", [] { return msg::BackColor(2, 0, 0xFF, 0); },
                    "02 07 0C 00 FF 00"},
        MessageCase{"MainBack", [] { return msg::BackColor(3, 0, 0, 0xFF); }, "02 07 0F 00 00 FF"},
        MessageCase{"FooterBack", [] { return msg::BackColor(4, 9, 8, 7); }, "02 07 11 09 08 07"},
        MessageCase{"NoSuchAreaText", [] { return msg::TextColor(5, 1, 2, 3); }, ""},
        MessageCase{"NoSuchAreaBack", [] { return msg::BackColor(1, 1, 2, 3); }, ""},
        MessageCase{"TitleText", [] { return msg::TitleMode(0x0A); }, "02 07 0A"},
        MessageCase{"TitlePicture", [] { return msg::TitleMode(0x09); }, "02 07 09"},
        MessageCase{"TwoLines", [] { return msg::MainTextLines(1); }, "02 07 14 01"},
        MessageCase{"MainText", [] { return msg::MainText("Hi"); }, "02 07 18 48 69"},
        MessageCase{"ShowPicture", [] { return msg::ShowPicture(14); }, "02 07 1A 0E"},
        MessageCase{"PlayPictures1And10", [] { return msg::PlaySelection(0x0201); },
                    "02 07 28 02 01"},
        MessageCase{"PlayNone", [] { return msg::PlaySelection(0); }, "02 07 28 00 00"},
        MessageCase{"Standby120", [] { return msg::StandbySeconds(120); }, "02 07 1C 78"},
        MessageCase{"Standby300KeepsAllDigits", [] { return msg::StandbySeconds(300); },
                    "02 07 1C 12 0C"},
        MessageCase{"Interval10", [] { return msg::IntervalSeconds(10); }, "02 07 1B 0A"},
        MessageCase{"QrEmptyText", [] { return msg::QrCode(2, 0, ""); }, "02 07 1D 02 00 00"},
        MessageCase{"QrText", [] { return msg::QrCode(1, 0, "AB"); }, "02 07 1D 01 00 41 42 00"},
        MessageCase{"QrOverPicture", [] { return msg::QrCodeAt(3, 5, "x"); },
                    "02 07 1E 03 05 78 00"},
        MessageCase{"QrPictureStart", [] { return msg::QrPictureStart(2, 0); }, "02 07 19 02 00"},
        MessageCase{"QrPictureEnd", [] { return msg::QrPictureEnd(); }, "02 07 19 00"},
        MessageCase{"FormatStorage", [] { return msg::FormatStorage(); }, "02 07 05 00"},
        MessageCase{"CommandSet12", [] { return msg::CommandMode(12); }, "02 43 31 32"},
        MessageCase{"CommandSet3", [] { return msg::CommandMode(3); }, "02 43 33"},
        MessageCase{"CommandSet0", [] { return msg::CommandMode(0); }, "02 43 30"},
        MessageCase{"BaudIndex4", [] { return msg::DisplayBaudRate(4); }, "02 42 34"},
        MessageCase{"Welcome1", [] { return msg::WelcomeLine1("AB"); }, "02 07 16 06 41 42 00"},
        MessageCase{"Welcome2Empty", [] { return msg::WelcomeLine2(""); }, "02 07 16 07 00"},
        MessageCase{"WelcomeScroll", [] { return msg::WelcomeScroll(0x05); }, "02 07 16 09 05"},
        MessageCase{"StartDownload", [] { return msg::StartDownload(0x00120000, 0x00001000); },
                    "02 10 00 12 00 00 00 00 10 00"},
        MessageCase{"StartBlockDownload", [] { return msg::StartBlockDownload(); },
                    "02 07 27 27 27"},
        MessageCase{"MakeFile", [] { return msg::MakeFile("437_80x40.bin", "4096", "513"); },
                    "02 07 05 01 34 33 37 5F 38 30 78 34 30 2E 62 69 6E 2C 34 30 39 36 2C 35 "
                    "31 33 0A"},
        MessageCase{"LinkSpeed115200", [] { return msg::LinkSpeed(115200); },
                    "02 07 04 00 01 C2 00"},
        MessageCase{"LinkSpeed9600", [] { return msg::LinkSpeed(9600); }, "02 07 04 00 00 25 80"},
        MessageCase{"UpgradeWakeUp", [] { return msg::UpgradeWakeUp(); }, "07 07 07 07"},
        MessageCase{"FirmwareAnnouncement", [] { return msg::FirmwareAnnouncement(4096, 0x1234); },
                    "41 43 54 3D 31 2C 4C 3D 30 30 32 2C 00 00 10 00 12 34 51 60"}),
    [](const auto& param) { return std::string(param.param.name); });

// The sealed bytes follow the three command bytes directly, with no length and no closing zero,
// which makes 35 bytes in all.
TEST(MessageBytes, AuthenticationIsTheCommandFollowedByThe32SealedBytes) {
    const std::string sealed(32, '\xA5');
    EXPECT_EQ(msg::Authentication(sealed), Hex("02 07 13") + sealed);
}

TEST(BlockAnswer, BlockBeyondTheEndOfTheItemIs256ZeroBytes) {
    // Block 2 of an item of 300 bytes: nothing left to send.
    const std::string frame = msg::BlockAnswer(Hex("00 00 00 02"), "");
    // 274 is 12 bytes of text header, 4 of block field, 256 of data and 2 of CRC. The offsets 16
    // and 272 used below follow from this.
    ASSERT_EQ(frame.size(), 274u);
    // The header reads ACT=0,L=100, where 100 is hex for 256: the length counts the filled block,
    // even when there was no data.
    EXPECT_EQ(Spaced(frame.substr(0, 16)), "41 43 54 3D 30 2C 4C 3D 31 30 30 2C 00 00 00 02");
    EXPECT_EQ(frame.substr(16, 256), std::string(256, '\0'));
    // A fixed CRC, not one worked out with Crc16OfText, so an error in that function cannot hide
    // itself here.
    EXPECT_EQ(Spaced(frame.substr(272)), "0C 40");
}

// 44 is what remains of a 300 byte item after its first block of 256.
TEST(BlockAnswer, ShortBlockIsFilledUpAndTheCrcCoversTheFilling) {
    std::string block(44, '\0');
    // The values run from 80 to AB hex. None is zero, so data cannot be mistaken for filling, and
    // all lie above 7F, where a signed char would be negative.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(0x80 + i);
    const std::string frame = msg::BlockAnswer(Hex("00 00 00 01"), block);
    ASSERT_EQ(frame.size(), 274u);
    EXPECT_EQ(frame.substr(8, 3), "100");
    EXPECT_EQ(frame.substr(16, 44), block);
    // Data ends at 16 + 44 = 60, and 256 - 44 = 212 zeros fill the block up to the CRC.
    EXPECT_EQ(frame.substr(60, 212), std::string(212, '\0'));
    // The CRC covers the header, the block field, the data and the zeros, which is everything
    // before it.
    const std::uint16_t crc = Crc16OfText(frame.substr(0, 272));
    // High byte first. The cast is needed because a plain char may be signed and would then
    // compare as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(frame[272]), crc >> 8);
    EXPECT_EQ(static_cast<unsigned char>(frame[273]), crc & 0xFF);
}

// With exactly 256 bytes the frame must not grow by another block of filling. The field has four
// different bytes, so a swapped order would show.
TEST(BlockAnswer, FullBlockGainsNothingAndTheFieldIsCopiedUnchanged) {
    const std::string block(256, 'Z');
    const std::string frame = msg::BlockAnswer(Hex("12 34 AB CD"), block);
    ASSERT_EQ(frame.size(), 274u);
    EXPECT_EQ(Spaced(frame.substr(12, 4)), "12 34 AB CD");
    EXPECT_EQ(frame.substr(16, 256), block);
}

// 0xAB is 171 bytes of data, written as 0AB: padded to three digits and in capitals. No data gives
// 000, so the header keeps its 12 characters and the fields behind it stay in place.
TEST(ActFrame, LengthFieldIsThreeUpperCaseHexDigits) {
    EXPECT_EQ(msg::ActFrame('8', Hex("00 00 00 00"), std::string(0xAB, 'x')).substr(8, 3), "0AB");
    EXPECT_EQ(msg::ActFrame('3', Hex("00 00 00 00"), "").substr(0, 12), "ACT=3,L=000,");
}

// 0x0001C200 has a different value in each byte, so any reordering shows. 0xFFFFFFFE has its top
// bit set, which a signed conversion could spoil.
TEST(Be32, MostSignificantByteFirst) {
    EXPECT_EQ(Spaced(msg::Be32(0x0001C200)), "00 01 C2 00");
    EXPECT_EQ(Spaced(msg::Be32(0xFFFFFFFE)), "FF FF FF FE");
}

}  // namespace
}  // namespace zoptra

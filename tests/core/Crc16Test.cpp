#include "core/Crc16.h"

#include <gtest/gtest.h>

#include <string>

namespace zoptra {
namespace {

TEST(Crc16Test, PublishedCheckValue) {
    EXPECT_EQ(Crc16OfText("123456789"), 0x29B1);
    EXPECT_EQ(Crc16OfText(""), 0xFFFF);
    EXPECT_EQ(Crc16OfText("A"), 0xB915);  // CRC-16/CCITT-FALSE of a single "A"
}

// The table is derived from the bit-by-bit rule; both must agree on every byte from every state.
TEST(Crc16Test, TableAgreesWithBitwiseUpdate) {
    for (std::uint32_t start : {0x0000u, 0xFFFFu, 0x1234u, 0x8001u}) {
        for (int b = 0; b < 256; ++b) {
            const std::string one(1, static_cast<char>(b));
            ASSERT_EQ(Crc16Continue(static_cast<std::uint16_t>(start), one),
                      Crc16Update(static_cast<std::uint8_t>(b), static_cast<std::uint16_t>(start),
                                  0x1021))
                << start << " " << b;
        }
    }
}

TEST(Crc16Test, ContinuingEqualsOneGo) {
    std::string data;
    for (int i = 0; i < 1000; ++i)
        data.push_back(static_cast<char>(i * 7 % 251));
    for (std::size_t cut : {0u, 1u, 500u, 999u, 1000u}) {
        EXPECT_EQ(Crc16Continue(Crc16OfText(data.substr(0, cut)), data.substr(cut)),
                  Crc16OfText(data));
    }
}

TEST(Crc16Test, UpdateUsesTheGivenGenerator) {
    // With generator 0 the register is just shifted: 0xFFFF ^ (0x01 << 8) = 0xFEFF, << 8 = 0xFF00.
    EXPECT_EQ(Crc16Update(0x01, 0xFFFF, 0x0000), 0xFF00);
    Crc16Init();
    EXPECT_EQ(Crc16Generator(), 0x1021);
}

TEST(Crc16Test, BytesHighFirst) {
    EXPECT_EQ(Crc16Bytes(0x29B1), "\x29\xB1");
    EXPECT_EQ(Crc16Bytes(0x00FF), std::string("\x00\xFF", 2));
}

}  // namespace
}  // namespace zoptra

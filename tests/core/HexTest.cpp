#include "core/Hex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zoptra {
namespace {

const std::u16string kHexError = u"Error: not a Hex String";

TEST(HexTest, IntToHexLen) {
    struct Case {
        std::uint32_t value;
        std::uint8_t digits;
        std::string hex;
    };
    const std::vector<Case> cases = {
        {256, 3, "100"},     {2, 3, "002"},           {0x12345, 3, "12345"},       {0, 0, "0"},
        {5, 12, "00000005"}, {0xABCDEF, 1, "ABCDEF"}, {0xFFFFFFFF, 8, "FFFFFFFF"}, {10, 2, "0A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntToHexLen(c.value, c.digits), c.hex) << c.value;
}

TEST(HexTest, IntToHexBytes) {
    struct Case {
        std::int32_t value;
        int bytes;
        std::string hex;
    };
    const std::vector<Case> cases = {
        {115200, 4, "0001C200"}, {30, 1, "1E"}, {300, 1, "12C"}, {-1, 1, "FFFFFFFF"},
        {-2, 6, "0000FFFFFFFE"}, {0, 0, "0"},   {0, -3, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntToHexBytes(c.value, c.bytes), c.hex) << c.value;
}

TEST(HexTest, HexToInt) {
    struct Case {
        std::string text;
        std::int32_t value;
    };
    const std::vector<Case> cases = {
        {"1e", 30},
        {"", 0},
        {"FF", 255},
        {"7fffffff", 0x7FFFFFFF},
        {"FFFFFFFF", -1},
        {"100000000", 0},  // wraps at 32 bits
        {"123456789", 0x23456789},
    };
    for (const auto& c : cases) {
        const auto r = HexToInt(c.text);
        ASSERT_TRUE(r.ok()) << c.text;
        EXPECT_EQ(r.value(), c.value) << c.text;
    }
}

TEST(HexTest, StrictParsersRejectNonDigits) {
    for (const std::string& text :
         std::vector<std::string>{"1G", " 1", "0x1", "-1", "1 2", std::string("1\0", 2)}) {
        const auto r = HexToInt(text);
        ASSERT_FALSE(r.ok()) << text;
        EXPECT_EQ(r.error(), kHexError);
        const auto b = HexToBytes(text);
        ASSERT_FALSE(b.ok()) << text;
        EXPECT_EQ(b.error(), kHexError);
    }
}

TEST(HexTest, HexToBytes) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"0E1", "\x0E\x01"}, {"", ""},
        {"12C", "\x12\x0C"}, {"00FFab", std::string("\x00\xFF\xAB", 3)},
        {"7", "\x07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexToBytes(c.text).value(), c.bytes) << c.text;
}

TEST(HexTest, HexTextToBytesIsLenient) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"1B 40", "\x1B\x40"}, {"A BC", "\x0A\xBC"},
        {"ABC", "\xAB\x0C"},   {"", ""},
        {"xyz -", ""},         {"1b,2c;", "\x1B\x2C"},
        {"  f", "\x0F"},       {"12 3 45", "\x12\x03\x45"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexTextToBytes(c.text), c.bytes) << c.text;
}

TEST(HexTest, BytesToHexUpperCase) {
    EXPECT_EQ(BytesToHex(std::string("\x00\x1B\xab\xFF", 4)), "001BABFF");
    EXPECT_EQ(BytesToHex(""), "");
    EXPECT_EQ(BytesToHexSpaced("\x01\xAB"), "01 AB");
    EXPECT_EQ(BytesToHexSpaced("\x7F"), "7F");
    EXPECT_EQ(BytesToHexSpaced(""), "");
}

TEST(HexTest, HexRoundTripsEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(HexToBytes(BytesToHex(all)).value(), all);
    EXPECT_EQ(HexTextToBytes(BytesToHexSpaced(all)), all);
}

TEST(HexTest, HexStrToInt) {
    struct Case {
        std::string text;
        std::int32_t value;
    };
    const std::vector<Case> cases = {
        {"0100", 256}, {"ff", 255}, {"80000000", INT32_MIN}, {"0FFFFFFFF", -1}, {"0", 0},
    };
    for (const auto& c : cases) {
        const auto r = HexStrToInt(c.text);
        ASSERT_TRUE(r.ok()) << c.text;
        EXPECT_EQ(r.value(), c.value);
    }
    for (const std::string bad : {"", "G1", "100000000", "1 ", "+1"}) {
        const auto r = HexStrToInt(bad);
        ASSERT_FALSE(r.ok()) << bad;
        EXPECT_EQ(r.error(), u"'" + std::u16string(bad.begin(), bad.end()) +
                                 u"' is not a valid integer value");
    }
}

}  // namespace
}  // namespace zoptra

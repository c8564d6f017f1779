#include "protocol/CharacterRanges.h"

#include <gtest/gtest.h>

#include "../comm/Bytes.h"

namespace zoptra {
namespace {

TEST(CharacterRangeBytes, HomeThenTwoLinesOfSixteenCodesAndFourBlanks) {
    struct Case {
        int first;
        const char* hex;
    };
    const Case cases[] = {
        {0x20,
         "0B 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 20 20 20 20"
         " 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 20 20 20 20"},
        {0x80,
         "0B 80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F 20 20 20 20"
         " 90 91 92 93 94 95 96 97 98 99 9A 9B 9C 9D 9E 9F 20 20 20 20"},
        {0xE0,
         "0B E0 E1 E2 E3 E4 E5 E6 E7 E8 E9 EA EB EC ED EE EF 20 20 20 20"
         " F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF 20 20 20 20"},
    };
    for (const Case& c : cases) {
        const std::string bytes = CharacterRangeBytes(c.first);
        EXPECT_EQ(bytes.size(), 41u) << c.first;
        EXPECT_EQ(bytes, test::Hex(c.hex)) << c.first;
    }
}

TEST(CharacterRangeBytes, OnlyTheSevenStartsGiveBytes) {
    for (int first : {0x40, 0x60, 0xA0, 0xC0}) {
        EXPECT_EQ(CharacterRangeBytes(first).size(), 41u) << first;
    }
    for (int first : {-0x20, 0x00, 0x10, 0x21, 0x30, 0x100, 0x120}) {
        EXPECT_TRUE(CharacterRangeBytes(first).empty()) << first;
    }
}

}  // namespace
}  // namespace zoptra

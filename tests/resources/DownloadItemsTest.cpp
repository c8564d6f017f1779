#include "resources/DownloadItems.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace zoptra {
namespace {

struct RowCase {
    int row;
    const char* name;
    const char* flash;
    const char* thumb;
    const char* file;
};

// Rows at the edges of every kind of item, with the texts the display expects.
constexpr RowCase kRows[] = {
    {0, "CP437", "0x00000000", "0x00000000", "437_80x40.bin"},
    {1, "CP437_40x40", "0xFFFFFFFF", "0x00000000", "437_40x40.bin"},
    {4, "CP737_S1", "0x00271000", "0x00000000", "737-S1_28597_80x40.bin"},
    {5, "CP850", "0x00032000", "0x00000000", "850_80x40.bin"},
    {14, "CP866_AT", "0x00145000", "0x00000000", "866_AT_80x40.bin"},
    {16, "CP936_GBK", "0xFFFFFFFF", "0x00000000", "936_gbk_40x40.bin"},
    {22, "WCP1256", "0x0047E000", "0x00000000", "1256_80x40.bin"},
    {25, "Katakana", "0x00019000", "0x00000000", "Katakana_80x40.bin"},
    {26, "mini_CP437", "0x002A3000", "0x00000000", "437_48x24.bin"},
    {49, "mini_Katakana", "0x002AD000", "0x00000000", "Katakana_48x24.bin"},
    {50, "USA", "0x004C9000", "0x00000000", "40x80_fxChar_U_S_A.bin"},
    {62, "RUSSIA", "0x004E1000", "0x00000000", "40x80_fxChar_RUSSIA.bin"},
    {63, "mini_USA", "0x003D9000", "0x00000000", "24x48_fxChar_U_S_A.bin"},
    {75, "mini_RUSSIA", "0x003F1000", "0x00000000", "24x48_fxChar_RUSSIA.bin"},
    {76, "Logo_Start", "0x004FB000", "0x00E88000", "Picture_logo.jpg"},
    {77, "logo_Head", "0x00F43000", "0x00EF0000", "logo_m0.jpg"},
    {78, "Pic_Head", "0x00FBA000", "0x00F78000", "head_pic.jpg"},
    {79, "Picture_1", "0x005B7000", "0x00E90000", "P1.jpg"},
    {88, "Picture_10", "0x00C53000", "0x00ED8000", "P10.jpg"},
    {89, "Pic_Guest", "0xFFFFFFFF", "0x00000000", "Guest.jpg"},
    {90, "system", "0xFFFFFFFF", "0x00000000", "system.ini"},
    {91, "big52gbk", "0xFFFFFFFF", "0x00000000", "big52gbk.bin"},
    {92, "firmware", "0x00000000", "0x00000000", "firmware.bin"},
};

std::uint32_t Address(std::string_view text) {
    return static_cast<std::uint32_t>(std::stoul(std::string(text.substr(2)), nullptr, 16));
}

TEST(DownloadItems, HasNinetyThreeRows) {
    EXPECT_EQ(DownloadItems.size(), 93u);
}

TEST(DownloadItems, RowsHoldTheTextsTheDisplayExpects) {
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(c.row);
        const TDownloadItem& item = DownloadItems.at(static_cast<std::size_t>(c.row));
        EXPECT_EQ(item.Name, c.name);
        EXPECT_EQ(item.FlashAddress, c.flash);
        EXPECT_EQ(item.ThumbAddress, c.thumb);
        EXPECT_EQ(item.FileName, c.file);
        EXPECT_EQ(item.KeyText, "");
    }
}

TEST(DownloadItems, AddressesAreZeroXAndEightUpperCaseDigits) {
    for (const TDownloadItem& item : DownloadItems) {
        for (std::string_view text : {item.FlashAddress, item.ThumbAddress}) {
            ASSERT_EQ(text.size(), 10u) << item.Name;
            EXPECT_EQ(text.substr(0, 2), "0x") << item.Name;
            EXPECT_EQ(text.substr(2).find_first_not_of("0123456789ABCDEF"), std::string::npos)
                << item.Name;
        }
    }
}

TEST(DownloadItems, NamesAndFileNamesAreUnique) {
    std::set<std::string_view> names;
    std::set<std::string_view> files;
    for (const TDownloadItem& item : DownloadItems) {
        EXPECT_TRUE(names.insert(item.Name).second) << item.Name;
        EXPECT_TRUE(files.insert(item.FileName).second) << item.FileName;
    }
}

// The flash layout: large fonts in slots of 0x19000 from 0, small fonts in slots of 0xA000
// from 0x2A3000, character sets in slots of 0x2000, ten pictures every 0xBC000.
TEST(DownloadItems, FlashAddressesFollowTheSlotLayout) {
    std::set<std::uint32_t> used;
    for (int row = 0; row < 93; ++row) {
        const TDownloadItem& item = DownloadItems[static_cast<std::size_t>(row)];
        if (item.FlashAddress == "0xFFFFFFFF" || row == 92) {
            continue;
        }
        const std::uint32_t a = Address(item.FlashAddress);
        SCOPED_TRACE(item.Name);
        EXPECT_EQ(a % 0x1000, 0u);
        EXPECT_TRUE(used.insert(a).second) << "two items at one address";
        if (row <= 25) {
            EXPECT_EQ(a % 0x19000, 0u);
        } else if (row <= 49) {
            EXPECT_EQ((a - 0x2A3000) % 0xA000, 0u);
            EXPECT_LE(a, 0x3C5000u);
        } else if (row <= 62) {
            EXPECT_EQ(a, 0x4C9000u + static_cast<std::uint32_t>(row - 50) * 0x2000);
        } else if (row <= 75) {
            EXPECT_EQ(a, 0x3D9000u + static_cast<std::uint32_t>(row - 63) * 0x2000);
        } else if (row >= 79 && row <= 88) {
            EXPECT_EQ(a, 0x5B7000u + static_cast<std::uint32_t>(row - 79) * 0xBC000);
            EXPECT_EQ(Address(item.ThumbAddress),
                      0xE90000u + static_cast<std::uint32_t>(row - 79) * 0x8000);
        }
    }
}

TEST(DownloadItems, OnlyThePictureRowsButGuestHaveThumbnails) {
    for (int row = 0; row < 93; ++row) {
        const bool thumb = row >= 76 && row <= 88;
        EXPECT_EQ(DownloadItems[static_cast<std::size_t>(row)].ThumbAddress != "0x00000000", thumb)
            << row;
    }
}

TEST(DownloadItems, KindsAndSlotsOfRows) {
    struct KindCase {
        int row;
        ItemKind kind;
        int slot;
    };
    const KindCase cases[] = {
        {-1, ItemKind::None, 0},           {0, ItemKind::LargeFont, 0},
        {1, ItemKind::Cp437Font40, 0},     {15, ItemKind::LargeFont, 0},
        {16, ItemKind::GbkFont, 0},        {17, ItemKind::LargeFont, 0},
        {25, ItemKind::LargeFont, 0},      {26, ItemKind::SmallFont, 0},
        {49, ItemKind::SmallFont, 0},      {50, ItemKind::LargeInterChar, 0},
        {62, ItemKind::LargeInterChar, 0}, {63, ItemKind::SmallInterChar, 0},
        {75, ItemKind::SmallInterChar, 0}, {76, ItemKind::Picture, 73},
        {78, ItemKind::Picture, 75},       {89, ItemKind::Picture, 86},
        {90, ItemKind::System, 0},         {91, ItemKind::Big5Gbk, 0},
        {92, ItemKind::Firmware, 0},       {93, ItemKind::None, 0},
    };
    for (const KindCase& c : cases) {
        EXPECT_EQ(DownloadItemKind(c.row), c.kind) << c.row;
        EXPECT_EQ(PictureSlotOfItemRow(c.row), c.slot) << c.row;
        EXPECT_EQ(IsFontItemRow(c.row), c.row >= 0 && c.row <= 75) << c.row;
    }
}

}  // namespace
}  // namespace zoptra

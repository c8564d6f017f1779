#include "resources/ResourceNames.h"

#include <gtest/gtest.h>

namespace zoptra {
namespace {

TEST(ResourceNames, FontNameFollowsThePanelOfTheModelRow) {
    struct Case {
        int itemRow;
        int modelRow;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, "CP437_480x272"},
        {0, 1, "CP437_480x272"},
        {0, 2, "CP437_800x480"},
        {5, 2, "CP850_800x480"},
        {63, 5, "mini_USA_800x480"},
        {63, 1, "mini_USA_480x272"},
        {16, 6, "CP936_GBK_800x480"},
        {1, 3, "CP437_40x40_800x480"},
        {75, 4, "mini_RUSSIA_800x480"},
        {25, 0, "Katakana_480x272"},
        // Not font rows, or no such model row.
        {76, 2, ""},
        {91, 2, ""},
        {92, 2, ""},
        {-1, 2, ""},
        {0, -1, ""},
        {0, 7, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FontResourceName(c.itemRow, c.modelRow), c.name)
            << c.itemRow << " on model row " << c.modelRow;
    }
}

TEST(ResourceNames, FirmwareNameDropsHyphensAndKeepsSevenCharacters) {
    struct Case {
        const char* model;
        const char* name;
    };
    const Case cases[] = {
        {"TQ410--MKA", "TQ410MK"},
        {"TQ410--MKB", "TQ410MK"},
        {"TQ410-MKC", "TQ410MK"},
        {"TQ410-MKD", "TQ410MK"},
        {"TQ630--MK", "TQ630MK"},
        {"TQ410-MK", "TQ410MK"},
        {"TQ630-MK", "TQ630MK"},
        {"TQ4", "TQ4"},
        {"", ""},
        {"---", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirmwareResourceName(std::string_view(c.model)), c.name) << c.model;
    }
    EXPECT_EQ(FirmwareResourceName(std::u16string_view(u"TQ410--MKA")), "TQ410MK");
    EXPECT_EQ(FirmwareResourceName(std::u16string_view(u"T\u00C9410MK")), "T?410MK");
}

TEST(ResourceNames, PlaceholderNamesExistForTheFourteenSlots) {
    EXPECT_EQ(PlaceholderResourceName(73), "img73");
    EXPECT_EQ(PlaceholderResourceName(75), "img75");
    EXPECT_EQ(PlaceholderResourceName(86), "img86");
    EXPECT_EQ(PlaceholderResourceName(72), "");
    EXPECT_EQ(PlaceholderResourceName(87), "");
}

TEST(ResourceNames, ItemResourceNameChoosesTheRuleOfTheRow) {
    EXPECT_EQ(ItemResourceName(0, 1, "TQ410--MKB"), "CP437_480x272");
    EXPECT_EQ(ItemResourceName(91, 0, "TQ410--MKA"), "BIG52GBK");
    EXPECT_EQ(ItemResourceName(91, 6, "TQ630-MK"), "BIG52GBK");
    EXPECT_EQ(ItemResourceName(92, 3, "TQ410-MKD"), "TQ410MK");
    EXPECT_EQ(ItemResourceName(92, 6, "TQ630-MK"), "TQ630MK");
    EXPECT_EQ(ItemResourceName(80, 2, "TQ410-MKC"), "");  // a picture comes from its slot
    EXPECT_EQ(ItemResourceName(90, 2, "TQ410-MKC"), "");  // system only from a chosen file
}

TEST(ResourceNames, PanelOfModelRows) {
    const bool large[] = {false, false, true, true, true, true, true};
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(IsLargePanelModel(row), large[row]) << row;
    }
    EXPECT_FALSE(IsLargePanelModel(-1));
    EXPECT_FALSE(IsLargePanelModel(7));
}

}  // namespace
}  // namespace zoptra

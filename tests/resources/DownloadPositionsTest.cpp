#include "resources/DownloadPositions.h"

#include <gtest/gtest.h>

#include "resources/DownloadItems.h"

namespace zoptra {
namespace {

TEST(DownloadPositions, SlotsPositionsAndRowsMeetWhereTheTableSays) {
    struct Crossing {
        int slot;  // 0: not a picture
        int pos;
        int row;
    };
    const Crossing cases[] = {
        {0, 1, 0}, {0, 76, 75}, {73, 77, 76}, {74, 78, 77}, {86, 90, 89}, {0, 91, 90}, {0, 93, 92},
    };
    for (const Crossing& c : cases) {
        EXPECT_EQ(ItemRowOfPos(c.pos), c.row) << c.pos;
        EXPECT_EQ(PosOfItemRow(c.row), c.pos) << c.row;
        EXPECT_EQ(PictureSlotOfItemRow(c.row), c.slot) << c.row;
        if (c.slot != 0) {
            EXPECT_EQ(PosOfSlot(c.slot), c.pos) << c.slot;
            EXPECT_EQ(SlotOfPos(c.pos), c.slot) << c.pos;
        }
    }
}

// The position rules of the download list and the row rules of the item table are kept in two
// places; they must name the same items.
TEST(DownloadPositions, PositionKindsAgreeWithTheRowsOfTheItemTable) {
    for (int pos = 0; pos <= kEndMarkPos; ++pos) {
        const int row = ItemRowOfPos(pos);
        EXPECT_EQ(IsFontPos(pos), IsFontItemRow(row)) << pos;
        EXPECT_EQ(IsPicturePos(pos), DownloadItemKind(row) == ItemKind::Picture) << pos;
    }
    EXPECT_EQ(DownloadItemKind(ItemRowOfPos(kSystemPos)), ItemKind::System);
    EXPECT_EQ(DownloadItemKind(ItemRowOfPos(kBig52GbkPos)), ItemKind::Big5Gbk);
    EXPECT_EQ(DownloadItemKind(ItemRowOfPos(kFirmwarePos)), ItemKind::Firmware);
    EXPECT_EQ(ItemRowOfPos(kEndMarkPos), kDownloadItemCount);  // the end mark has no row
}

}  // namespace
}  // namespace zoptra

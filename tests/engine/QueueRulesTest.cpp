// The queue's decisions and texts that depend only on their arguments.

#include <gtest/gtest.h>

#include <string>

#include "engine/DownloadState.h"
#include "engine/ItemBytes.h"
#include "engine/QueueRules.h"
#include "imaging/PictureDecode.h"
#include "tests/engine/EngineFakes.h"

namespace zoptra {
namespace {

using namespace std::string_literals;

// Checks the queue rules that turn an item position and a model row into a flow, a name, an
// address, bytes and result texts. Most tests walk a table of rows and print the failing row's
// inputs. A position indexes the item list: 0 and 94 have no name, and 94 holds the end mark of
// the download list. Item bytes are produced whole and then cut by BlockOf, whose last block may
// be short and whose blocks past the end are empty rather than an error.
TEST(QueueRules, BlockOfCutsTheItemIn256ByteBlocks) {
    const std::string item300(300, 'x');
    const std::string item100 = std::string(99, 'a') + "z";
    struct Row {
        std::string data;
        std::uint32_t block;
        std::size_t size;
    };
    // With 300 bytes, block 0 covers 0 to 255, block 1 starts at 256 and has 44 left, and block 2
    // would start at 512, past the end. The 512-byte item ends exactly on a block border, so its
    // block 2 is empty too. The largest block number must also give nothing, although its byte
    // offset does not fit in 32 bits.
    const Row cases[] = {
        {item100, 0, 100}, {item300, 0, 256},        {item300, 1, 44},
        {item300, 2, 0},   {item300, 0xFFFFFFFF, 0}, {std::string(512, 'y'), 2, 0},
    };
    for (const Row& c : cases) {
        EXPECT_EQ(BlockOf(c.data, c.block).size(), c.size) << c.data.size() << " / " << c.block;
    }
    EXPECT_EQ(BlockOf(item100, 0), item100);
    // The pattern repeats every 251 bytes, not every 256, so the two blocks differ: byte 0 is 0
    // while byte 256 is 5. A block taken from the wrong offset would fail here.
    std::string counted;
    for (int i = 0; i < 300; ++i) {
        counted += static_cast<char>(i % 251);
    }
    EXPECT_EQ(BlockOf(counted, 1), counted.substr(256));
    EXPECT_EQ(BlockOf(counted, 0), counted.substr(0, 256));
}

TEST(QueueRules, FlowByModelAndPosition) {
    struct Row {
        int modelRow;
        int pos;
        ItemFlow flow;
    };
    // Position 93 is the telling one: row 2 sends it through the Firmware flow while its neighbour
    // 92 stays with DownloadService, and rows 0 to 2 agree on position 6.
    const Row cases[] = {
        {0, 6, ItemFlow::DownloadService},  {1, 93, ItemFlow::DownloadService},
        {2, 6, ItemFlow::DownloadService},  {2, 93, ItemFlow::Firmware},
        {2, 92, ItemFlow::DownloadService}, {3, 93, ItemFlow::MakeFile},
        {4, 93, ItemFlow::DownloadService}, {5, 1, ItemFlow::MakeFile},
        {6, 80, ItemFlow::MakeFile},
    };
    for (const Row& c : cases) {
        EXPECT_EQ(ChooseFlow(c.modelRow, c.pos), c.flow) << c.modelRow << " / " << c.pos;
    }
}

TEST(QueueRules, ItemsWithoutFlashAddressAreNotSupportedOnFixedAddressModels) {
    // Positions of "CP437_40x40", "CP936_GBK", "Pic_Guest", "system", "big52gbk".
    for (const int pos : {2, 17, 90, 91, 92}) {
        for (const int row : {0, 1, 2, 4}) {
            EXPECT_TRUE(IsNotSupported(row, pos)) << row << " / " << pos;
        }
        for (const int row : {3, 5, 6}) {
            EXPECT_FALSE(IsNotSupported(row, pos)) << row << " / " << pos;
        }
    }
    // The neighbours of the refused positions are accepted on row 0, so the refusal follows the
    // position and not the model alone.
    for (const int pos : {1, 6, 77, 93}) {
        EXPECT_FALSE(IsNotSupported(0, pos)) << pos;
    }
}

TEST(QueueRules, ItemColumnsOfAPosition) {
    EXPECT_EQ(ItemName(6), "CP850");
    EXPECT_EQ(ItemAddressHex(6), "00032000");
    EXPECT_EQ(ItemFileName(6), "850_80x40.bin");
    EXPECT_EQ(ItemName(93), "firmware");
    EXPECT_EQ(ItemAddressHex(93), "00000000");
    EXPECT_EQ(ItemName(0), "");
    EXPECT_EQ(ItemName(94), "");
}

// The picture of a slot goes out where its slot is offered on the model: as RGB565 of the slot's
// size (two bytes a pixel) on the fixed-address models, as a JPEG of the picture as the
// operator fitted it on the file models and in slot 86.
TEST(QueueRules, PicturesTakeTheSizeOfTheirSlotOnThePanel) {
    struct Row {
        int pos;
        int modelRow;
        int width;
        int height;
    };
    // A width of 0 marks a slot that the model does not offer; the expected result is then no
    // bytes at all.
    const Row cases[] = {
        {77, 0, 480, 272}, {77, 2, 800, 480}, {78, 1, 120, 40},  {78, 5, 240, 80},
        {79, 0, 360, 40},  {79, 6, 560, 80},  {80, 1, 480, 272}, {89, 4, 800, 480},
        {90, 3, 800, 360}, {90, 0, 0, 0},     {90, 4, 0, 0},     {76, 3, 0, 0},
    };
    for (const Row& c : cases) {
        testing::RecordingHost host;
        // The picture has the slot's size, as the picture tab makes it; where the slot is not
        // offered any picture gives nothing.
        const Pixels picture(c.width > 0 ? c.width : 64, c.height > 0 ? c.height : 48,
                             Argb(255, 255, 0, 0));
        // All slots hold the same picture, so an empty result can only come from the slot not
        // being offered, not from a picture that was never set.
        for (int slot = 72; slot <= 86; ++slot) {
            host.pictures[slot] = picture;
        }
        const std::string bytes = ProduceItemBytes(
            ItemRequest{.pos = c.pos, .modelRow = c.modelRow, .fromResources = false}, host);
        const bool jpeg = c.modelRow == 3 || c.modelRow == 5 || c.modelRow == 6 || c.pos == 90;
        if (c.width == 0) {
            EXPECT_TRUE(bytes.empty()) << c.pos << " / " << c.modelRow;
        } else if (jpeg) {
            const Result<Pixels> decoded = DecodePicture(bytes, PictureFormat::Jpeg);
            // Stops the test on a failed decode, because the next check dereferences the result.
            ASSERT_TRUE(decoded) << c.pos << " / " << c.modelRow;
            // Packs both sides into one number, so 800 x 360 becomes 8000360; heights below 10000
            // cannot spill into the width.
            EXPECT_EQ(decoded->width * 10000 + decoded->height,
                      picture.width * 10000 + picture.height)
                << c.pos << " / " << c.modelRow;
        } else {
            // Raw pixels without any header: 480 x 272 gives 261120 bytes.
            EXPECT_EQ(bytes.size(), static_cast<std::size_t>(c.width * c.height * 2))
                << c.pos << " / " << c.modelRow;
        }
    }
}

// The texts are compared character by character, so spelling and spacing count, including the two
// spaces in the count text.
TEST(QueueRules, Texts) {
    EXPECT_EQ(SucceedLine("CP850"), u"CP850 [Succeed]");
    EXPECT_EQ(CrcFailedLine("CP850"), u"CP850 [Failed]:CRC check error");
    EXPECT_EQ(NotSupportedLine("CP936_GBK"), u"CP936_GBK [Failed]:not suport");
    EXPECT_EQ(DoneText(74, 0), u"Done! [Succeed 74 / Failed 0]");
    EXPECT_EQ(DoneText(0, 12), u"Done! [Succeed 0 / Failed 12]");
    EXPECT_EQ(CountText(1, 2), u"1 of  2");
    EXPECT_EQ(DownloadStepText("mini_USA"), u"Download mini_USA");
}

TEST(DownloadList, NullListHasOnlyTheEndMark) {
    DownloadState state;
    // Starts with every entry set, so the total of 0 shows that the entries were really cleared.
    // The end mark at 94 stays set and is left out of the total, which is why three added items
    // give 3 and not 4.
    state.DownList.fill(true);
    SetDownListNull(state);
    EXPECT_EQ(GetDownListTrueTotal(state), 0);
    EXPECT_TRUE(state.DownList[94]);
    state.DownList[1] = true;
    state.DownList[76] = true;
    state.DownList[92] = true;
    EXPECT_EQ(GetDownListTrueTotal(state), 3);
}

}  // namespace
}  // namespace zoptra

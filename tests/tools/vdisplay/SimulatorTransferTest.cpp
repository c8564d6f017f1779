// The display's side of the three transfer flows.

#include <optional>

#include "resources/FirmwareImage.h"
#include "tests/tools/vdisplay/SimulatorFixture.h"

namespace zoptra::test {
namespace {

// Byte i is (i * 31 + 7) mod 256: 7, 38, 69 and so on. As 31 is odd, the values run through all
// 256 bytes before they repeat, so full blocks of one item hold the same bytes and differ only in
// block number.
std::string Item(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    }
    return data;
}

// Ten bytes: 02 10, the address, then the size. A display that accepts them sends the same bytes
// back, so a test can compare the answer with the command itself.
std::string SetUpCommand(std::uint32_t address, std::uint32_t size) {
    return Bytes({0x02, 0x10}) + Be32Bytes(address) + Be32Bytes(size);
}

// Goes out after the set-up command was echoed; the answer to it is the request for block 0.
const std::string kStart = Bytes({0x02, 0x07, 0x27, 0x27, 0x27});

// The placeholder firmware image, built here from its description.
std::string Placeholder(const std::string& family, int version) {
    // Layout: 8 bytes of magic, the family padded with zeros up to offset 24, the version at
    // offset 24, filler from 25 to 266749 and two CRC bytes over all before them. That makes
    // 266752 bytes, exactly 1042 blocks of 256.
    std::string image = "ZPTRAFW1" + family;
    image.resize(24, '\0');
    image += static_cast<char>(version);
    for (std::size_t i = 25; i < 266750; ++i) {
        image += static_cast<char>((i * 7) % 251);
    }
    return image + Crc16Bytes(Crc16OfText(image));
}

class BlockTransferTest : public SimulatorTest {
  protected:
    // Answers every request until the end frame; returns the display's last answer.
    std::string Serve(const std::string& item, std::string firstAnswer) {
        std::string answer = std::move(firstAnswer);
        // Goes on only while the display asks for block b, counting up. A repeated request,
        // silence or the end frame ends the loop, so a display that misbehaves makes the caller's
        // comparison fail instead of looping for ever.
        for (std::uint32_t b = 0; answer == Request(b); ++b) {
            answer =
                Send(BlockFrame(b, item.substr(std::min<std::size_t>(item.size(), b * 256), 256)));
        }
        return answer;
    }
};

TEST_F(BlockTransferTest, AsksForEveryBlockStoresTheItemAndEndsWithItsCrc) {
    struct Case {
        // 300 bytes need two blocks (256 + 44). 256 and 512 are exact multiples and must not bring
        // a request for one more, empty block.
        std::size_t size;
        std::uint64_t blocks;
    } cases[] = {{300, 2}, {256, 1}, {512, 2}, {1, 1}};
    for (const auto& c : cases) {
        // Made anew for each size, so the block counter below holds this item's blocks alone.
        Make("TQ410--MKB");
        const std::string item = Item(c.size);
        const auto setUp = SetUpCommand(0x00120000, static_cast<std::uint32_t>(c.size));
        ASSERT_EQ(Send(setUp), setUp);
        EXPECT_EQ(sim().Phase(), TransferPhase::AwaitingStart);
        EXPECT_EQ(Serve(item, Send(kStart)), EndFrame(Crc16OfText(item))) << c.size;
        EXPECT_EQ(sim().Flash().at(0x00120000), item);
        EXPECT_EQ(sim().Counters().blocksReceived, c.blocks);
        EXPECT_EQ(sim().Phase(), TransferPhase::Idle);
    }
}

TEST_F(BlockTransferTest, ABadFrameIsAskedForAgain) {
    Make("TQ410--MKA");
    const std::string item = Item(300);
    Send(SetUpCommand(0x1000, 300));
    ASSERT_EQ(Send(kStart), Request(0));
    std::string broken = BlockFrame(0, item.substr(0, 256));
    // One flipped bit inside the frame is enough for the display to ask for block 0 again.
    broken[100] ^= 0x40;
    EXPECT_EQ(Send(broken), Request(0));
    EXPECT_EQ(Send(BlockFrame(1, item.substr(256))), Request(0));  // not the block it asked for
    // The damaged frame and the intact frame with the wrong number both count as bad.
    EXPECT_EQ(sim().Counters().badFrames, 2u);
    // The transfer is still open after two bad frames: it goes on from the repeated request, with
    // no new set-up or start.
    EXPECT_EQ(Serve(item, Request(0)), EndFrame(Crc16OfText(item)));
}

TEST_F(BlockTransferTest, AFrameSplitIntoPiecesIsTakenWhenComplete) {
    Make("TQ410-MKC");
    const std::string item = Item(10);
    Send(SetUpCommand(0x2000, 10));
    Send(kStart);
    const std::string frame = BlockFrame(0, item);
    // The first 100 bytes are not yet a frame, so the display says nothing; the rest completes it,
    // and as ten bytes fit one block the end frame follows directly.
    EXPECT_EQ(Send(frame.substr(0, 100)), "");
    EXPECT_EQ(Send(frame.substr(100)), EndFrame(Crc16OfText(item)));
}

TEST_F(BlockTransferTest, NewItemReplacesWhatItOverlaps) {
    Make("TQ410--MKB");
    Send(SetUpCommand(0x1000, 10));
    Serve(Item(10), Send(kStart));
    // The new item covers 0x0F00 to 0x102B (3840 + 300 = 4140), which includes the ten bytes
    // stored at 0x1000. The old entry must go as a whole, since Flash() is keyed by start address.
    Send(SetUpCommand(0x0F00, 300));
    Serve(Item(300), Send(kStart));
    EXPECT_EQ(sim().Flash().count(0x1000), 0u);
    EXPECT_EQ(sim().Flash().count(0x0F00), 1u);
}

TEST_F(BlockTransferTest, ModelsThatStoreFilesAndItemsOutsideTheFlashGetNoEcho) {
    Make("TQ410-MK");
    EXPECT_EQ(Send(SetUpCommand(0x1000, 10)), "");
    Make("TQ410--MKA");
    // The start plus the size is 0x01000100: the refusal has to take the end of the item into
    // account. No echo means no transfer was opened, hence the idle phase.
    EXPECT_EQ(Send(SetUpCommand(0x00FFFF00, 0x200)), "");
    EXPECT_EQ(sim().Phase(), TransferPhase::Idle);
}

TEST_F(BlockTransferTest, ACommandInsteadOfAFrameEndsTheTransfer) {
    Make("TQ410--MKA");
    Send(SetUpCommand(0x1000, 600));
    Send(kStart);
    // The command is answered as usual, with the model name and a closing zero byte. The zero is
    // added as a char because a string built from a literal stops before its terminator.
    EXPECT_EQ(Send(Bytes({0x02, 0x07, 0x16, 0x01})), std::string("TQ410--MKA") + '\0');
    EXPECT_EQ(sim().Phase(), TransferPhase::Idle);
}

TEST_F(BlockTransferTest, FirmwareFlowAnswersTheWakeUpAndTakesARecognisedImage) {
    struct Case {
        std::string family;
        // The image of the other family is taken block by block and ends with the right CRC just
        // the same, but the version stays at 11, the one the display was made with.
        unsigned versionAfter;
    } cases[] = {{"TQ410MK", 15}, {"TQ630MK", 11}};
    for (const auto& c : cases) {
        Make("TQ410-MKC", {}, 115200, 11);
        EXPECT_EQ(Send(Bytes({0x07, 0x07, 0x07, 0x07})), "A");
        const std::string image = Placeholder(c.family, 15);
        std::string announcement = "ACT=1,L=002," +
                                   Be32Bytes(static_cast<std::uint32_t>(image.size())) +
                                   Crc16Bytes(Crc16OfText(image));
        // The last two bytes are the CRC of the 18 before them: 12 of text, 4 of image size and 2
        // of image CRC.
        announcement += Crc16Bytes(Crc16OfText(announcement));
        ASSERT_EQ(announcement.size(), 20u);
        // No start command here: the answer to the announcement is already the request for block
        // 0.
        EXPECT_EQ(Serve(image, Send(announcement)), EndFrame(Crc16OfText(image)));
        EXPECT_EQ(sim().Counters().blocksReceived, 1042u);
        EXPECT_EQ(sim().FirmwareVersion(), c.versionAfter) << c.family;
    }
}

TEST_F(BlockTransferTest, OnlyTheFirmwareFlowModelAnswersTheWakeUp) {
    Make("TQ410--MKA");
    EXPECT_EQ(Send(Bytes({0x07, 0x07, 0x07, 0x07})), "");
}

TEST_F(SimulatorTest, MakeFileAnswersOkTakesThePiecesAndReportsTheCrcInDecimal) {
    Make("TQ410-MKD");
    const std::string file = Item(600);
    const std::string crc = std::to_string(Crc16OfText(file));
    // The name, the size and the CRC follow the four command bytes as text, with a newline to end
    // them.
    const std::string command = Bytes({0x02, 0x07, 0x05, 0x01}) + "437_80x40.bin,600," + crc + "\n";
    EXPECT_EQ(Send(command), "OK\r\n");
    // The pieces are the bare file bytes, without frame or number. The display stays silent until
    // the announced 600 bytes are there (256 + 256 + 88), then reports the CRC.
    EXPECT_EQ(Send(file.substr(0, 256)), "");
    EXPECT_EQ(Send(file.substr(256, 256)), "");
    EXPECT_EQ(Send(file.substr(512)), crc + "\n");
    EXPECT_EQ(sim().Files().at("437_80x40.bin"), file);
    EXPECT_EQ(sim().Counters().blocksReceived, 3u);
}

// The display's log names each message outside a block transfer and each item stored, and
// nothing else: the record tests read to show what reached a display.
TEST(SimulatorJournalTest, LogsMessagesAndStoredItemsButNotBlockFrames) {
    const std::string item = Item(300);
    const std::string file = Item(20);
    struct Case {
        const char* model;
        std::vector<std::string> input;
        // A message is logged as its first eight bytes in hex and its full length. The make-file
        // command has 4 command bytes, 10 of "P1.jpg,20," and a newline, so 15 plus the digits of
        // the CRC.
        std::vector<std::string> log;
    } cases[] = {
        {"TQ410-MK",
         {Bytes({0x02, 0x07, 0x16, 0x01}), Bytes({0x02, 0x07, 0x0B, 0x00, 0x1F, 0xF8})},
         {"02 07 16 01 (4 bytes)", "02 07 0B 00 1F F8 (6 bytes)"}},
        {"TQ410--MKB",
         {SetUpCommand(0x1000, 300), kStart, BlockFrame(0, item.substr(0, 256)),
          BlockFrame(1, item.substr(256))},
         {"02 10 00 00 10 00 00 00 (10 bytes)", "02 07 27 27 27 (5 bytes)",
          "stored at address 4096 (300 bytes)"}},
        {"TQ410-MKD",
         {Bytes({0x02, 0x07, 0x05, 0x01}) + "P1.jpg,20," + std::to_string(Crc16OfText(file)) + "\n",
          file},
         {"02 07 05 01 50 31 2E 6A (" +
              std::to_string(15 + std::to_string(Crc16OfText(file)).size()) + " bytes)",
          "stored file P1.jpg (20 bytes)"}},
    };
    for (const auto& c : cases) {
        // The journal callback holds a reference to this log, so the log is declared before the
        // simulator and outlives it.
        std::vector<std::string> log;
        DisplaySimulatorOptions o;
        o.modelName = c.model;
        o.keys = TestKeys();
        o.journal = [&log](const std::string& line) { log.push_back(line); };
        DisplaySimulator sim(o);
        for (const auto& bytes : c.input) {
            sim.Feed(bytes);
        }
        EXPECT_EQ(log, c.log) << c.model;
    }
}

TEST_F(SimulatorTest, MakeFileOfAnEmptyFileReportsAtOnce) {
    Make("TQ630-MK");
    // With no bytes to wait for, OK and the CRC come in one answer. 65535 is 0xFFFF, the value
    // reported for no data.
    EXPECT_EQ(Send(Bytes({0x02, 0x07, 0x05, 0x01}) + "system.ini,0,65535\n"), "OK\r\n65535\n");
    EXPECT_EQ(sim().Files().count("system.ini"), 1u);
}

TEST_F(SimulatorTest, MakeFileThatCannotBeReadIsRefused) {
    // Each line has one thing wrong: a size that is no number, a missing CRC, an empty name, a
    // slash in the name, a size too large, a CRC above 65535.
    const char* lines[] = {"name.bin,12x,5\n", "name.bin,10\n",        ",10,5\n",
                           "a/b.bin,10,5\n",   "big.bin,99999999,5\n", "crc.bin,10,70000\n"};
    for (const char* line : lines) {
        Make("TQ410-MK");
        EXPECT_EQ(Send(Bytes({0x02, 0x07, 0x05, 0x01}) + line), "ER\r\n") << line;
        // Had a refused command opened a transfer, the next command would be swallowed as file
        // data.
        EXPECT_EQ(sim().Phase(), TransferPhase::Idle);
    }
}

TEST_F(SimulatorTest, FixedAddressModelsIgnoreMakeFile) {
    Make("TQ410--MKB");
    EXPECT_EQ(Send(Bytes({0x02, 0x07, 0x05, 0x01}) + "P1.jpg,10,5\n"), "");
}

TEST_F(SimulatorTest, FirmwareFileChangesTheVersionOfAFileModel) {
    Make("TQ410-MK", {}, 115200, 12);
    const std::string image = Placeholder("TQ410MK", 14);
    Send(Bytes({0x02, 0x07, 0x05, 0x01}) + "firmware.bin,266752," +
         std::to_string(Crc16OfText(image)) + "\n");
    EXPECT_EQ(Send(image), std::to_string(Crc16OfText(image)) + "\n");
    EXPECT_EQ(sim().FirmwareVersion(), 14u);
}

TEST_F(SimulatorTest, FormatEmptiesTheStorage) {
    Make("TQ410-MK");
    // The Z behind the newline is the whole one-byte file, so command and data arrive in a single
    // send.
    Send(Bytes({0x02, 0x07, 0x05, 0x01}) + "a.bin,1,0\nZ");
    ASSERT_EQ(sim().Files().size(), 1u);
    Send(Bytes({0x02, 0x07, 0x05, 0x00}));
    EXPECT_TRUE(sim().Files().empty());
}

TEST_F(SimulatorTest, AStalledRawTransferIsGivenUpAfterALongPause) {
    Make("TQ410-MK");
    Send(Bytes({0x02, 0x07, 0x05, 0x01}) + "a.bin,1000,0\n" + std::string(10, 'x'));
    // Ten of 1000 bytes have come. LineQuiet tells the simulator how long the line was silent, so
    // the test need not sleep; half a second is too short to give up.
    sim().LineQuiet(std::chrono::milliseconds(500));
    EXPECT_EQ(sim().Phase(), TransferPhase::ReceivingFile);
    sim().LineQuiet(DisplaySimulator::kTransferGiveUp);
    EXPECT_EQ(sim().Phase(), TransferPhase::Idle);
    // Shows that bytes are read as commands again, not counted towards the 990 that never came.
    EXPECT_EQ(Send(Bytes({0x02, 0x07, 0x16, 0x01})), std::string("TQ410-MK") + '\0');
}

TEST(PlaceholderFirmware, OnlyAnIntactImageOfTheFamilyIsRecognised) {
    const std::string good = Placeholder("TQ410MK", 15);
    // Cuts off the old CRC and appends one that fits the changed bytes, so that the magic and the
    // filler are seen to be checked for themselves and not just through the CRC.
    auto withCrc = [](std::string image) {
        image.resize(266750);
        return image + Crc16Bytes(Crc16OfText(image));
    };
    std::string fillerChanged = good;
    fillerChanged[1000] = static_cast<char>(fillerChanged[1000] + 1);
    std::string magicChanged = good;
    // Index 7 is the last character of the magic, the 1 of ZPTRAFW1.
    magicChanged[7] = '2';
    std::string crcBroken = good;
    crcBroken.back() = static_cast<char>(crcBroken.back() ^ 1);
    struct Case {
        const char* what;
        std::string image;
        std::optional<unsigned> version;
    } cases[] = {
        {"intact", good, 15u},
        {"another family", Placeholder("TQ630MK", 15), std::nullopt},
        {"filler changed, CRC fitted", withCrc(fillerChanged), std::nullopt},
        {"magic changed, CRC fitted", withCrc(magicChanged), std::nullopt},
        {"CRC broken", crcBroken, std::nullopt},
        {"one byte short", good.substr(1), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecognisedFirmwareVersion(c.image, "TQ410MK"), c.version) << c.what;
    }
}

}  // namespace
}  // namespace zoptra::test

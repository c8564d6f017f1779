// The virtual display on a real pseudo-terminal, driven by the tool's protocol layer.

#include <unistd.h>

#include <chrono>

#include "comm/Comm.h"
#include "comm/Vfd.h"
#include "core/Crc16.h"
#include "core/SettingsJson.h"
#include "protocol/Messages.h"
#include "tests/tools/vdisplay/PtyFixture.h"

namespace zoptra::test {
namespace {

using std::chrono::milliseconds;

// Reads from the open display port until `count` bytes have come or nothing more comes for a
// while (a bound against a hang, not a measurement).
std::string ReadBytes(Line& link, std::size_t count) {
    std::string all;
    while (all.size() < count) {
        if (CommWaitReceive(link.display, milliseconds(1000)) != PortWaitResult::Readable) {
            break;
        }
        std::string chunk;
        std::u16string err;
        if (!CommRead(link.display, chunk, err)) {
            break;
        }
        all += chunk;
    }
    return all;
}

void OpenPort(Line& link) {
    std::u16string err;
    ASSERT_EQ(LcdOpen(link, err), kLcdOpened) << Utf16ToUtf8(err);
}

TEST_F(PtyTest, FindsTheModelAtEachOfTheFiveSpeeds) {
    struct Case {
        const char* model;
        unsigned baud;
        int row;
    } cases[] = {{"TQ410--MKA", 9600, 0},
                 {"TQ410-MKC", 19200, 2},
                 {"TQ410-MKD", 38400, 3},
                 {"TQ630--MK", 57600, 4},
                 {"TQ630-MK", 115200, 6}};
    for (const auto& c : cases) {
        Start(c.model, c.baud);
        std::u16string err;
        EXPECT_EQ(LcdFindDevice(link, err), c.row) << c.model << " at " << c.baud;
        EXPECT_EQ(link.display, nullptr);
    }
}

TEST_F(PtyTest, BytesAtAnotherSpeedAreIgnored) {
    VirtualDisplay& display = Start("TQ410-MK", 19200);
    link.settings.baudRate = 9600;
    std::u16string err;
    EXPECT_EQ(LcdFindDevice(link, err), -1);
    EXPECT_EQ(err, u"Not found Device : Time out !");
    EXPECT_EQ(display.Counters().bytesIn, 0u);
    link.settings.baudRate = 19200;
    EXPECT_EQ(LcdFindDevice(link, err), 5);
}

TEST_F(PtyTest, AuthenticationNeedsTheSameKeys) {
    Start("TQ410-MK");
    std::u16string err;
    EXPECT_TRUE(LcdCheckDevice(link, err)) << Utf16ToUtf8(err);
    EXPECT_EQ(err, u"OK");

    keyed_.UseKeys(GenerateDisplayKeys());
    EXPECT_FALSE(LcdCheckDevice(link, err));
    EXPECT_EQ(err, u"Check failed !");
}

TEST_F(PtyTest, SettingsSentAreReadBackInTheConfiguration) {
    VirtualDisplay& display = Start("TQ410-MKB", 38400);
    std::u16string err;
    ASSERT_TRUE(LcdSetTextColor(link, 2, 0xFF, 0x00, 0x00, err)) << Utf16ToUtf8(err);
    ASSERT_TRUE(LcdSetBackColor(link, 4, 0x00, 0x00, 0xFF, err)) << Utf16ToUtf8(err);
    ASSERT_TRUE(LcdSetMainTextLines(link, 2, err)) << Utf16ToUtf8(err);
    ASSERT_TRUE(LcdSetWelcomeLine1(link, "GOOD MORNING \xC7", err));
    ASSERT_TRUE(LcdSetStandbySeconds(link, 120, err));
    ASSERT_TRUE(LcdSetCommandMode(link, 14, err));
    ASSERT_TRUE(display.WaitQuiet());

    std::u16string json;
    LcdGetConfiguration(link, err, json);
    ASSERT_FALSE(json.empty()) << Utf16ToUtf8(err);
    EXPECT_EQ(json.back(), u'\0');
    TDisplayInfo read;
    ASSERT_TRUE(ReadSettingsJson(json, read).ok());
    EXPECT_EQ(read.tp_font_rgb_565, 0xF800);
    EXPECT_EQ(read.bm_back_rgb_565, 0x001F);
    EXPECT_EQ(read.line_mode, 2);
    EXPECT_EQ(read.wel_mess1, "GOOD MORNING \xC7");
    EXPECT_EQ(read.into_lun_bo, 120);
    EXPECT_EQ(read.Comm_No, 255);
    EXPECT_EQ(read.Baud_Rate, 2);
}

TEST_F(PtyTest, BaudRateCommandMovesTheDisplayToItsNewSpeed) {
    VirtualDisplay& display = Start("TQ410--MKB", 9600);
    std::u16string err;
    ASSERT_TRUE(LcdSetBaudRate(link, 4, err));
    ASSERT_TRUE(display.WaitQuiet());
    EXPECT_EQ(LcdFindDevice(link, err), -1);
    link.settings.baudRate = 115200;
    EXPECT_EQ(LcdFindDevice(link, err), 1);
}

TEST_F(PtyTest, DirectCommandsChangeTheScreen) {
    VirtualDisplay& display = Start("TQ410-MK");
    std::u16string err;
    ASSERT_TRUE(VfdSendTextAt(link, 2, 5, "ABC", err)) << Utf16ToUtf8(err);
    ASSERT_TRUE(VfdSetBrightness(link, 9, err));
    ASSERT_TRUE(display.WaitQuiet());
    const DisplayScreen screen = display.Screen();
    EXPECT_EQ(screen.text, "ABC");
    EXPECT_EQ(screen.cursorColumn, 5);
    EXPECT_EQ(screen.cursorRow, 2);
    EXPECT_EQ(screen.brightness, 4);
}

// Serves the display's block requests from `item` until its end frame; returns that frame.
std::string ServeBlocks(Line& link, const std::string& item) {
    for (;;) {
        const std::string frame = ReadBytes(link, 16);
        if (frame.size() < 16 || frame.substr(0, 5) != "ACT=0") {
            return frame;
        }
        const std::uint32_t b = (static_cast<unsigned char>(frame[12]) << 24) |
                                (static_cast<unsigned char>(frame[13]) << 16) |
                                (static_cast<unsigned char>(frame[14]) << 8) |
                                static_cast<unsigned char>(frame[15]);
        const std::size_t at = std::min<std::size_t>(item.size(), b * 256);
        std::u16string err;
        LcdSendBlock(link, frame.substr(12, 4), item.substr(at, 256), err);
    }
}

std::string Item(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>((i * 13 + i / 256) & 0xFF);
    }
    return data;
}

TEST_F(PtyTest, DownloadServiceStoresTheItemAndReportsItsCrc) {
    VirtualDisplay& display = Start("TQ410--MKA", 115200);
    OpenPort(link);
    const std::string item = Item(1000);
    std::u16string err;
    ASSERT_TRUE(LcdStartDownload(link, "00032000", "000003E8", err)) << Utf16ToUtf8(err);
    ASSERT_TRUE(CommWrite(link.display, std::string("\x02\x07\x27\x27\x27", 5), err));
    const std::string end = ServeBlocks(link, item);
    EXPECT_EQ(end, "ACT=9,L=000," + std::string(2, '\0') + Crc16Bytes(Crc16OfText(item)));
    EXPECT_EQ(display.Flash().at(0x00032000), item);
}

TEST_F(PtyTest, MakeFileTakesTheLargestFontWrittenInOneGo) {
    VirtualDisplay& display = Start("TQ410-MK", 115200);
    OpenPort(link);
    const std::string file = Item(4813200);  // the GBK font, far beyond what a pty buffers
    const std::string crc = std::to_string(Crc16OfText(file));
    std::u16string err;
    ASSERT_TRUE(LcdMakeFile(link, "936_gbk_40x40.bin", std::to_string(file.size()), crc, err))
        << Utf16ToUtf8(err);
    ASSERT_TRUE(CommWrite(link.display, file, err)) << Utf16ToUtf8(err);
    ASSERT_EQ(CommWaitReceive(link.display, milliseconds(2000)), PortWaitResult::Readable);
    EXPECT_TRUE(LcdWaitCrcReport(link, crc, err)) << Utf16ToUtf8(err);
    EXPECT_EQ(display.Files().at("936_gbk_40x40.bin"), file);
}

// On a paced line the display reads no further ahead than its backlog, and its stall rule counts
// from when the paced bytes arrive: a make-file far longer than the give-up time of line time,
// command and file in one write, is stored whole and its CRC reported.
TEST_F(PtyTest, PacedMakeFileWrittenInOneGoIsStoredWhole) {
    VirtualDisplayOptions o;
    o.modelName = "TQ410-MKD";
    o.baud = 9600;  // 3 s of line time are 2,880 bytes, less than one read of the pty may take
    o.pace = true;
    o.clockRate = 200;  // 312 s of line time pass in a second and a half
    VirtualDisplay& display = Start(std::move(o));
    OpenPort(link);
    const std::string file = Item(300000);
    const std::string crc = std::to_string(Crc16OfText(file));
    const std::string command =
        msg::MakeFile("936_gbk_24x24.bin", std::to_string(file.size()), crc);
    std::u16string err;
    ASSERT_TRUE(CommWrite(link.display, command + file, err)) << Utf16ToUtf8(err);
    const std::string expected = "OK\r\n" + crc + "\n";
    EXPECT_EQ(ReadBytes(link, expected.size()), expected);
    ASSERT_EQ(display.Files().count("936_gbk_24x24.bin"), 1u);
    EXPECT_EQ(display.Files().at("936_gbk_24x24.bin"), file);
}

TEST_F(PtyTest, FirmwareModelAnswersTheWakeUp) {
    Start("TQ410-MKC", 115200);
    OpenPort(link);
    std::u16string err;
    EXPECT_TRUE(LcdWaitUpgradeReady(link, err)) << Utf16ToUtf8(err);
}

TEST_F(PtyTest, AnswerFaultsReachTheTool) {
    struct Case {
        const char* fault;
        const char16_t* findText;  // nullptr: found
    } cases[] = {
        {"silent", u"Not found Device : Time out !"},
        {"late=400", u"Not found Device : Time out !"},
        {"unknown-model", u"Unknown model !"},
        {"garbage=7879", u"Unknown model !"},
        {"split=3", nullptr},
    };
    for (const auto& c : cases) {
        DisplayFaults faults;
        ASSERT_TRUE(ApplyFaultSwitch(c.fault, faults, nullptr));
        Start("TQ410-MK", 9600, faults);
        std::u16string err;
        const int row = LcdFindDevice(link, err);
        if (c.findText) {
            EXPECT_EQ(row, -1) << c.fault;
            EXPECT_EQ(err, c.findText) << c.fault;
        } else {
            EXPECT_EQ(row, 5) << c.fault;
        }
    }
}

TEST_F(PtyTest, WrongEchoAndWrongKeysFailTheirExchanges) {
    DisplayFaults faults;
    faults.wrongEcho = true;
    Start("TQ410-MK", 9600, faults);
    std::u16string err;
    EXPECT_FALSE(LcdSetTextColor(link, 3, 1, 2, 3, err));
    EXPECT_EQ(err, u"Set TextColor Error!");

    faults = {};
    faults.wrongKeys = true;
    Start("TQ410-MK", 9600, faults);
    EXPECT_FALSE(LcdCheckDevice(link, err));
    EXPECT_EQ(err, u"Check failed !");
}

TEST_F(PtyTest, TransferFaultsReachTheTool) {
    DisplayFaults faults;
    faults.stopAfterBlock = 1;
    VirtualDisplay& stopping = Start("TQ410--MKB", 115200, faults);
    OpenPort(link);
    std::u16string err;
    ASSERT_TRUE(LcdStartDownload(link, "00001000", "00000400", err));
    CommWrite(link.display, std::string("\x02\x07\x27\x27\x27", 5), err);
    EXPECT_EQ(ServeBlocks(link, Item(1024)), "");  // after block 1 nothing more comes
    EXPECT_EQ(stopping.Counters().blocksReceived, 2u);
    LcdClose(link);

    struct Case {
        const char* fault;
        const char16_t* reportText;
    } cases[] = {{"wrong-end-crc", u"Download failed : Crc"},
                 {"no-crc-report", u"Failed to read data"}};
    for (const auto& c : cases) {
        faults = {};
        ASSERT_TRUE(ApplyFaultSwitch(c.fault, faults, nullptr));
        VirtualDisplay& display = Start("TQ630-MK", 115200, faults);
        OpenPort(link);
        const std::string file = Item(700);
        const std::string crc = std::to_string(Crc16OfText(file));
        ASSERT_TRUE(LcdMakeFile(link, "P1.jpg", "700", crc, err)) << Utf16ToUtf8(err);
        CommWrite(link.display, file, err);
        ASSERT_TRUE(display.WaitQuiet());
        EXPECT_EQ(display.Files().count("P1.jpg"), 1u) << c.fault;
        EXPECT_FALSE(LcdWaitCrcReport(link, crc, err)) << c.fault;
        EXPECT_EQ(err, c.reportText) << c.fault;
        LcdClose(link);
    }
}

TEST_F(PtyTest, CloseLineHangsUpTheToolsPort) {
    DisplayFaults faults;
    faults.closeLineAfterBlock = 0;
    VirtualDisplay& display = Start("TQ410--MKA", 115200, faults);
    OpenPort(link);
    std::u16string err;
    ASSERT_TRUE(LcdStartDownload(link, "00001000", "00000400", err));
    CommWrite(link.display, std::string("\x02\x07\x27\x27\x27", 5), err);
    ServeBlocks(link, Item(1024));
    EXPECT_EQ(CommWaitReceive(link.display, milliseconds(1000)), PortWaitResult::HungUp);
    EXPECT_TRUE(CommIsHungUp(link.display));
    EXPECT_EQ(display.Phase(), TransferPhase::LineClosed);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(display.LinkPath())));
}

TEST_F(PtyTest, ThePortIsRegisteredWhileTheDisplayRuns) {
    std::filesystem::path portLink;
    {
        VirtualDisplay& display = Start("TQ630--MK");
        portLink = display.LinkPath();
        EXPECT_EQ(portLink.parent_path(), keyed_.Folder() / "zoptra" / "ports");
        EXPECT_EQ(portLink.filename().string(), "TQ630--MK-" + std::to_string(::getpid()));
        EXPECT_EQ(std::filesystem::read_symlink(portLink).string(), display.PortPath());
        VirtualDisplayOptions second;
        second.modelName = "TQ630--MK";
        VirtualDisplay twin(second);
        ASSERT_TRUE(twin.Start());
        EXPECT_EQ(std::filesystem::path(twin.LinkPath()).filename().string(),
                  "TQ630--MK-" + std::to_string(::getpid()) + "-2");
        display_.reset();
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(portLink)));
}

}  // namespace
}  // namespace zoptra::test

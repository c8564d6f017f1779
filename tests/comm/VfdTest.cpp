#include <gtest/gtest.h>

#include <functional>

#include "Bytes.h"
#include "comm/Comm.h"
#include "comm/Line.h"
#include "comm/Vfd.h"
#include "comm/testing/FakeSerialLine.h"

namespace zoptra {
namespace {

using test::Hex;

class VfdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        link.settings.port = u"/dev/ttyUSB0";
        link.settings.baudRate = 38400;
        link.settings.language = 0x0409;
    }
    void TearDown() override {
        VfdClose(link);
        CommCloseHandle(other);
        link.settings.port.clear();
        link.settings.language = 0x0409;
    }

    ScopedFakePorts ports;
    FakeSerialLine& line = ports.Add("/dev/ttyUSB0");
    Line link;
    CommHandle other = nullptr;
    std::u16string err;
};

struct DirectCase {
    const char* name;
    std::function<bool(Line&, std::u16string&)> send;
    std::string bytes;
};

class VfdCommands : public VfdTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(VfdCommands, OpenSendTheBytesAndCloseAfter) {
    EXPECT_TRUE(GetParam().send(link, err));
    EXPECT_EQ(err, u"OK");
    EXPECT_EQ(test::Spaced(line.Written()), test::Spaced(GetParam().bytes));
    EXPECT_EQ(line.Writes().size(), GetParam().bytes.empty() ? 0u : 1u);
    EXPECT_EQ(line.OpenCount(), 1);
    EXPECT_EQ(line.BaudRate(), 38400);
    EXPECT_FALSE(line.IsOpen());
    EXPECT_EQ(link.direct, nullptr);
}

std::string Letters(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>('A' + i % 26));
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Direct, VfdCommands,
    ::testing::Values(
        DirectCase{"Text45SendsFirst40",
                   [](Line& l, auto& e) { return VfdSendText(l, Letters(45), e); }, Letters(40)},
        DirectCase{"TextShort", [](Line& l, auto& e) { return VfdSendText(l, "Hi\x80", e); },
                   Hex("48 69 80")},
        DirectCase{"TextEmptySendsNothing", [](Line& l, auto& e) { return VfdSendText(l, "", e); },
                   ""},
        DirectCase{"TextAtColumnThenRow",
                   [](Line& l, auto& e) { return VfdSendTextAt(l, 2, 5, "ABC", e); },
                   Hex("1F 24 05 02 41 42 43")},
        DirectCase{"TextAtCutsTo40",
                   [](Line& l, auto& e) { return VfdSendTextAt(l, 1, 1, Letters(41), e); },
                   Hex("1F 24 01 01") + Letters(40)},
        DirectCase{"ClearFormFeed", [](Line& l, auto& e) { return VfdClearDisplay(l, 0, e); },
                   Hex("0C")},
        DirectCase{"ClearCancel", [](Line& l, auto& e) { return VfdClearDisplay(l, 1, e); },
                   Hex("18")},
        DirectCase{"ClearOtherMode", [](Line& l, auto& e) { return VfdClearDisplay(l, 7, e); },
                   Hex("0C")},
        DirectCase{"BrightnessBelowRange",
                   [](Line& l, auto& e) { return VfdSetBrightness(l, 0, e); }, Hex("1F 58 01")},
        DirectCase{"BrightnessInRange", [](Line& l, auto& e) { return VfdSetBrightness(l, 3, e); },
                   Hex("1F 58 03")},
        DirectCase{"BrightnessAboveRange",
                   [](Line& l, auto& e) { return VfdSetBrightness(l, 9, e); }, Hex("1F 58 04")},
        DirectCase{"CodePageFirstForm",
                   [](Line& l, auto& e) { return VfdSelectCodePage(l, 21, 1, e); },
                   Hex("02 06 15")},
        DirectCase{"CodePageSecondForm",
                   [](Line& l, auto& e) { return VfdSelectCodePage(l, 21, 0, e); },
                   Hex("1B 74 15")},
        DirectCase{"InterCharFirstForm",
                   [](Line& l, auto& e) { return VfdSelectInterChar(l, 3, 1, e); },
                   Hex("02 05 03")},
        DirectCase{"InterCharSecondForm",
                   [](Line& l, auto& e) { return VfdSelectInterChar(l, 3, 2, e); },
                   Hex("1B 52 03")},
        DirectCase{"Restart", [](Line& l, auto& e) { return VfdRestart(l, e); },
                   Hex("02 1D AA 55")},
        DirectCase{"FactoryReset", [](Line& l, auto& e) { return VfdFactoryReset(l, e); },
                   Hex("02 07 15 27 27")},
        DirectCase{"RawUnchanged",
                   [](Line& l, auto& e) { return VfdSendRaw(l, Hex("00 1B 40 FF"), e); },
                   Hex("00 1B 40 FF")}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(VfdTest, EmptyPortNameFailsWithTheOpenTextAndSendsNothing) {
    link.settings.port.clear();
    EXPECT_FALSE(VfdRestart(link, err));
    EXPECT_EQ(err, u" Error opening serial port!");
    EXPECT_EQ(line.OpenCount(), 0);

    link.settings.language = 0x0804;
    EXPECT_FALSE(VfdRestart(link, err));
    EXPECT_EQ(err, u" 打开串口出错，此串口不存在或被占用!");
}

TEST_F(VfdTest, PortHeldByTheOtherHandleFailsWithCode2Text) {
    ASSERT_EQ(CommOpen(other, u"/dev/ttyUSB0", 9600), 1);
    EXPECT_FALSE(VfdSetBrightness(link, 2, err));
    EXPECT_EQ(err, u" Error opening serial port!");
    EXPECT_TRUE(line.Written().empty());
    EXPECT_EQ(link.direct, nullptr);
}

TEST_F(VfdTest, OpenReportsEmptyNameAs2AndFailedOpenAs3) {
    link.settings = {u"", 9600, 0x0409};
    EXPECT_EQ(VfdOpen(link, err), 2);
    EXPECT_EQ(err, u" Error opening serial port!");
    line.FailOpens(PortOpenFailure::SetupFailed);
    link.settings.port = u"/dev/ttyUSB0";
    EXPECT_EQ(VfdOpen(link, err), 3);
    EXPECT_EQ(err, u" Cannot setup comm buffer!");
    line.FailOpens(PortOpenFailure::None);
    EXPECT_EQ(VfdOpen(link, err), 1);
    EXPECT_NE(link.direct, nullptr);
    EXPECT_TRUE(VfdClose(link));
    EXPECT_EQ(link.direct, nullptr);
}

TEST_F(VfdTest, ReportsAWriteToAVanishedPort) {
    line.HangUp();
    EXPECT_FALSE(VfdSendText(link, "x", err));
    EXPECT_EQ(err, u"Serial port disconnected !");
    EXPECT_FALSE(line.IsOpen());
}

}  // namespace
}  // namespace zoptra

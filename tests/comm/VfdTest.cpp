#include <gtest/gtest.h>

#include <functional>

#include "Bytes.h"
#include "comm/Comm.h"
#include "comm/Connection.h"
#include "comm/Vfd.h"
#include "comm/testing/FakeSerialLine.h"

namespace zoptra {
namespace {

using test::Hex;

class VfdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CommPortName = u"/dev/ttyUSB0";
        CommBaudRate = 38400;
        SysLangID = 0x0409;
    }
    void TearDown() override {
        VfdClose();
        CommCloseHandle(other);
        CommPortName.clear();
        SysLangID = 0x0409;
    }

    ScopedFakePorts ports;
    FakeSerialLine& line = ports.Add("/dev/ttyUSB0");
    CommHandle other = nullptr;
    std::u16string err;
};

struct DirectCase {
    const char* name;
    std::function<bool(std::u16string&)> send;
    std::string bytes;
};

class VfdCommands : public VfdTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(VfdCommands, OpenSendTheBytesAndCloseAfter) {
    EXPECT_TRUE(GetParam().send(err));
    EXPECT_EQ(err, u"OK");
    EXPECT_EQ(test::Spaced(line.Written()), test::Spaced(GetParam().bytes));
    EXPECT_EQ(line.Writes().size(), GetParam().bytes.empty() ? 0u : 1u);
    EXPECT_EQ(line.OpenCount(), 1);
    EXPECT_EQ(line.BaudRate(), 38400);
    EXPECT_FALSE(line.IsOpen());
    EXPECT_EQ(VfdHandle(), nullptr);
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
        DirectCase{"Text45SendsFirst40", [](auto& e) { return VfdSendText(Letters(45), e); },
                   Letters(40)},
        DirectCase{"TextShort", [](auto& e) { return VfdSendText("Hi\x80", e); }, Hex("48 69 80")},
        DirectCase{"TextEmptySendsNothing", [](auto& e) { return VfdSendText("", e); }, ""},
        DirectCase{"TextAtColumnThenRow", [](auto& e) { return VfdSendTextAt(2, 5, "ABC", e); },
                   Hex("1F 24 05 02 41 42 43")},
        DirectCase{"TextAtCutsTo40", [](auto& e) { return VfdSendTextAt(1, 1, Letters(41), e); },
                   Hex("1F 24 01 01") + Letters(40)},
        DirectCase{"ClearFormFeed", [](auto& e) { return VfdClearDisplay(0, e); }, Hex("0C")},
        DirectCase{"ClearCancel", [](auto& e) { return VfdClearDisplay(1, e); }, Hex("18")},
        DirectCase{"ClearOtherMode", [](auto& e) { return VfdClearDisplay(7, e); }, Hex("0C")},
        DirectCase{"BrightnessBelowRange", [](auto& e) { return VfdSetBrightness(0, e); },
                   Hex("1F 58 01")},
        DirectCase{"BrightnessInRange", [](auto& e) { return VfdSetBrightness(3, e); },
                   Hex("1F 58 03")},
        DirectCase{"BrightnessAboveRange", [](auto& e) { return VfdSetBrightness(9, e); },
                   Hex("1F 58 04")},
        DirectCase{"CodePageFirstForm", [](auto& e) { return VfdSelectCodePage(21, 1, e); },
                   Hex("02 06 15")},
        DirectCase{"CodePageSecondForm", [](auto& e) { return VfdSelectCodePage(21, 0, e); },
                   Hex("1B 74 15")},
        DirectCase{"InterCharFirstForm", [](auto& e) { return VfdSelectInterChar(3, 1, e); },
                   Hex("02 05 03")},
        DirectCase{"InterCharSecondForm", [](auto& e) { return VfdSelectInterChar(3, 2, e); },
                   Hex("1B 52 03")},
        DirectCase{"Restart", [](auto& e) { return VfdRestart(e); }, Hex("02 1D AA 55")},
        DirectCase{"FactoryReset", [](auto& e) { return VfdFactoryReset(e); },
                   Hex("02 07 15 27 27")},
        DirectCase{"RawUnchanged", [](auto& e) { return VfdSendRaw(Hex("00 1B 40 FF"), e); },
                   Hex("00 1B 40 FF")}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(VfdTest, EmptyPortNameFailsWithTheOpenTextAndSendsNothing) {
    CommPortName.clear();
    EXPECT_FALSE(VfdRestart(err));
    EXPECT_EQ(err, u" Error opening serial port!");
    EXPECT_EQ(line.OpenCount(), 0);

    SysLangID = 0x0804;
    EXPECT_FALSE(VfdRestart(err));
    EXPECT_EQ(err, u" 打开串口出错，此串口不存在或被占用!");
}

TEST_F(VfdTest, PortHeldByTheOtherHandleFailsWithCode2Text) {
    ASSERT_EQ(CommOpen(other, u"/dev/ttyUSB0", 9600), 1);
    EXPECT_FALSE(VfdSetBrightness(2, err));
    EXPECT_EQ(err, u" Error opening serial port!");
    EXPECT_TRUE(line.Written().empty());
    EXPECT_EQ(VfdHandle(), nullptr);
}

TEST_F(VfdTest, OpenReportsEmptyNameAs2AndFailedOpenAs3) {
    EXPECT_EQ(VfdOpen("", 9600, err), 2);
    EXPECT_EQ(err, u" Error opening serial port!");
    line.FailOpens(PortOpenFailure::SetupFailed);
    EXPECT_EQ(VfdOpen("/dev/ttyUSB0", 9600, err), 3);
    EXPECT_EQ(err, u" Cannot setup comm buffer!");
    line.FailOpens(PortOpenFailure::None);
    EXPECT_EQ(VfdOpen("/dev/ttyUSB0", 9600, err), 1);
    EXPECT_NE(VfdHandle(), nullptr);
    EXPECT_TRUE(VfdClose());
    EXPECT_EQ(VfdHandle(), nullptr);
}

TEST_F(VfdTest, ReportsAWriteToAVanishedPort) {
    line.HangUp();
    EXPECT_FALSE(VfdSendText("x", err));
    EXPECT_EQ(err, u"Serial port disconnected !");
    EXPECT_FALSE(line.IsOpen());
}

}  // namespace
}  // namespace zoptra

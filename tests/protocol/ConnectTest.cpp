// Connect: the speed sweep, its pauses and texts, and what follows once a model answered.

#include "ProtocolFixture.h"
#include "protocol/LcdConnect.h"

namespace zoptra {
namespace {

using namespace test;

const std::string kVersion = Hex("02 07 16 02");
const std::string kFormFeed = Hex("0C");

const std::vector<std::int32_t> kAllSpeeds = {9600, 19200, 38400, 57600, 115200};

class Sweep : public ProtocolTest {
  protected:
    // The display answers identify with name (and the version query with version) only while
    // the line runs at baud.
    void DisplayAt(std::int32_t baud, const std::string& name, std::string version = "") {
        line.OnWrite([=](FakeSerialLine& l, std::string_view written) {
            if (l.BaudRate() != baud)
                return;
            if (written == kIdentify)
                l.FeedAfter(10ms, name + std::string(1, '\0'));
            if (written == kVersion && !version.empty())
                l.FeedAfter(10ms, version);
        });
    }
    // The speed of every open, in order.
    std::vector<std::int32_t> OpenSpeeds() const { return line.BaudRates(); }

    LineConnectCommands onLine{link};
};

TEST_F(Sweep, TheListIsTheBaudListInItsOrder) {
    EXPECT_EQ(ConnectSpeeds(), kAllSpeeds);
}

TEST_F(Sweep, StopsAtTheFirstSpeedThatAnswersAndPausesAfterEachSilentOne) {
    DisplayAt(38400, "TQ410-MK");
    std::vector<std::size_t> tried;
    const SweepResult found = LcdSweepSpeeds(link.settings, kAllSpeeds, onLine,
                                             [&](std::size_t index) { tried.push_back(index); });
    EXPECT_TRUE(found.Found());
    EXPECT_EQ(found.model, 5);
    EXPECT_EQ(found.baud, 38400);
    EXPECT_EQ(link.settings.baudRate, 38400);
    EXPECT_EQ(tried, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(OpenSpeeds(), (std::vector<std::int32_t>{9600, 19200, 38400}));
    EXPECT_EQ(line.Writes(), (std::vector<std::string>{kIdentify, kIdentify, kIdentify}));
    EXPECT_TRUE(found.hint.empty());
    // two silent speeds (100 ms wait + 86.4 ms limit each, then the 100 ms pause), then the
    // 100 ms wait before the answer is read
    EXPECT_GE(Elapsed(), 2 * (186400us + 100ms) + 100ms);
    EXPECT_LT(Elapsed(), 2 * (186402us + 100ms) + 110ms);
    EXPECT_FALSE(line.IsOpen());
}

TEST_F(Sweep, ASilentLineCostsEverySpeedAndItsPauseAndKeepsTheLastText) {
    const SweepResult found = LcdSweepSpeeds(link.settings, kAllSpeeds, onLine);
    EXPECT_FALSE(found.Found());
    EXPECT_EQ(found.model, -1);
    EXPECT_EQ(found.errText, u"Not found Device : Time out !");
    EXPECT_TRUE(found.hint.empty());
    EXPECT_EQ(OpenSpeeds(), kAllSpeeds);
    EXPECT_EQ(link.settings.baudRate, 115200);
    EXPECT_GE(Elapsed(), 5 * (186400us + 100ms));
    EXPECT_LE(Elapsed(), 5 * (186402us + 100ms));
}

TEST_F(Sweep, AnUnknownModelIsNoAnswer) {
    DisplayAt(9600, "TQ999");
    const SweepResult found = LcdSweepSpeeds(link.settings, {9600}, onLine);
    EXPECT_FALSE(found.Found());
    EXPECT_EQ(found.errText, u"Unknown model !");
}

TEST_F(Sweep, OneSpeedOnlyTriesThatSpeed) {
    DisplayAt(115200, "TQ630-MK");
    const SweepResult found = LcdSweepSpeeds(link.settings, {115200}, onLine);
    EXPECT_EQ(found.model, 6);
    EXPECT_EQ(OpenSpeeds(), std::vector<std::int32_t>{115200});
}

struct HintCase {
    const char* name;
    PortOpenFailure failure;
    std::uint16_t language;
    std::u16string errText;
    std::u16string hint;
};

class SweepOpenFailure : public Sweep, public ::testing::WithParamInterface<HintCase> {};

TEST_P(SweepOpenFailure, GivesTheOpenTextAndItsAdvice) {
    link.settings.language = GetParam().language;
    line.FailOpens(GetParam().failure);
    const SweepResult found = LcdSweepSpeeds(link.settings, kAllSpeeds, onLine);
    EXPECT_FALSE(found.Found());
    EXPECT_EQ(found.errText, GetParam().errText);
    EXPECT_EQ(found.hint, GetParam().hint);
    EXPECT_TRUE(line.Writes().empty());
}

// What a user can do differs per system (comm/CommOpenHintPosix.cpp, CommOpenHintWindows.cpp).
#if defined(_WIN32)
const auto kSystemHintCases = ::testing::Values(
    HintCase{"Busy", PortOpenFailure::Busy, 0x0409, u" Error opening serial port!",
             u"Another program holds this port (a till program or a terminal, for example): "
             u"close it first."},
    HintCase{"BusyChinese", PortOpenFailure::Busy, 0x0804, u" 打开串口出错，此串口不存在或被占用!",
             u"此串口正被其他程序占用（例如收银程序或终端程序），请先关闭它。"},
    HintCase{"NotACommName", PortOpenFailure::NotATerminal, 0x0409, u" Error opening serial port!",
             u"This name is not a serial port (COM1, COM2 ...)."});
// A failure the system has advice for.
constexpr PortOpenFailure kAdvisedFailure = PortOpenFailure::Busy;
#else
const auto kSystemHintCases = ::testing::Values(
    HintCase{"PermissionDenied", PortOpenFailure::PermissionDenied, 0x0409,
             u" Error opening serial port!",
             u"Permission denied: add your user to the dialout group "
             u"(sudo usermod -aG dialout $USER), then log out and in again."},
    HintCase{"PermissionDeniedChinese", PortOpenFailure::PermissionDenied, 0x0804,
             u" 打开串口出错，此串口不存在或被占用!",
             u"没有打开此串口的权限：请把当前用户加入 dialout 组"
             u"（sudo usermod -aG dialout $USER），然后重新登录。"},
    HintCase{"Busy", PortOpenFailure::Busy, 0x0409, u" Error opening serial port!",
             u"Another program holds this port (ModemManager, for example)."});
constexpr PortOpenFailure kAdvisedFailure = PortOpenFailure::PermissionDenied;
#endif

INSTANTIATE_TEST_SUITE_P(SystemFailures, SweepOpenFailure, kSystemHintCases,
                         [](const auto& param) { return std::string(param.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Failures, SweepOpenFailure,
    ::testing::Values(HintCase{"NotFound", PortOpenFailure::NotFound, 0x0409,
                               u" Error opening serial port!",
                               u"There is no such port (was the adapter unplugged?)."},
                      HintCase{"OtherHasNoAdvice", PortOpenFailure::Other, 0x0409,
                               u" Error opening serial port!", u""},
                      HintCase{"SetupFailedHasNoAdvice", PortOpenFailure::SetupFailed, 0x0409,
                               u" Cannot setup comm buffer!", u""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Sweep, AdviceBelongsToTheLastTryOnly) {
    line.FailOpens(kAdvisedFailure);
    ASSERT_FALSE(LcdSweepSpeeds(link.settings, {9600}, onLine).hint.empty());
    // the port opens again but stays silent: a time-out, with nothing to advise
    line.FailOpens(PortOpenFailure::None);
    const SweepResult silent = LcdSweepSpeeds(link.settings, {9600}, onLine);
    EXPECT_EQ(silent.errText, u"Not found Device : Time out !");
    EXPECT_TRUE(silent.hint.empty());
    // no port name: nothing was opened, so nothing to advise either
    line.FailOpens(kAdvisedFailure);
    ASSERT_FALSE(LcdSweepSpeeds(link.settings, {9600}, onLine).hint.empty());
    link.settings.port.clear();
    const SweepResult unnamed = LcdSweepSpeeds(link.settings, {9600}, onLine);
    EXPECT_EQ(unnamed.errText, u" Error opening serial port!");
    EXPECT_TRUE(unnamed.hint.empty());
}

TEST(ConnectedText, NamesTheModelRow) {
    EXPECT_EQ(ConnectedText(0), u"Connected to TQ410--MKA!");
    EXPECT_EQ(ConnectedText(5), u"Connected to TQ410-MK!");
    EXPECT_EQ(ConnectedText(6), u"Connected to TQ630-MK!");
    EXPECT_EQ(ConnectedText(-1), u"");
    EXPECT_EQ(ConnectedText(7), u"");
}

TEST(FirmwareIsOutdated, BelowFourteen) {
    EXPECT_TRUE(FirmwareIsOutdated(0));
    EXPECT_TRUE(FirmwareIsOutdated(13));
    EXPECT_FALSE(FirmwareIsOutdated(14));
    EXPECT_FALSE(FirmwareIsOutdated(15));
}

struct FollowUpCase {
    int model;
    bool asksVersion;
};

class FollowUp : public Sweep, public ::testing::WithParamInterface<FollowUpCase> {};

TEST_P(FollowUp, ClearsTheScreenThenAsksTheVersionOfTheFileStoringModels) {
    DisplayAt(9600, "unused", Hex("0D"));
    std::size_t writesWhenCleared = 0;
    const std::optional<std::uint32_t> version = LcdConnectFollowUp(
        GetParam().model, onLine, [&] { writesWhenCleared = line.Writes().size(); });
    EXPECT_EQ(writesWhenCleared, 1u);
    std::vector<std::string> expected{kFormFeed};
    if (GetParam().asksVersion) {
        expected.push_back(kVersion);
        ASSERT_TRUE(version.has_value());
        EXPECT_EQ(*version, 13u);
    } else {
        EXPECT_FALSE(version.has_value());
    }
    EXPECT_EQ(line.Writes(), expected);
    EXPECT_FALSE(line.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Models, FollowUp,
                         ::testing::Values(FollowUpCase{0, false}, FollowUpCase{1, false},
                                           FollowUpCase{2, false}, FollowUpCase{3, true},
                                           FollowUpCase{4, false}, FollowUpCase{5, true},
                                           FollowUpCase{6, true}),
                         [](const auto& p) { return "Row" + std::to_string(p.param.model); });

TEST_F(Sweep, AFollowUpOnASilentDisplayGivesVersionZero) {
    const std::optional<std::uint32_t> version = LcdConnectFollowUp(5, onLine);
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(*version, 0u);
}

}  // namespace
}  // namespace zoptra

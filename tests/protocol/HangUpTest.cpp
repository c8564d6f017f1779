// A display whose port vanishes in the middle of an exchange (USB adapter pulled): every
// exchange ends with its own text within its limit, without spinning on empty reads.
#include <functional>

#include "ProtocolFixture.h"
#include "protocol/Lcd.h"

namespace zoptra {
namespace {

using namespace test;

// Wraps one exchange so that all can share a test. run returns true for success, whatever the
// exchange itself returns.
struct VanishCase {
    const char* name;
    bool opensItself;  // true: the exchange opens and closes; false: the caller's open port
    std::function<bool(Line&, std::u16string&)> run;
    std::u16string text;
    std::chrono::nanoseconds limit;  // wait + limit of the exchange
};

class PortVanishes : public ProtocolTest, public ::testing::WithParamInterface<VanishCase> {};

// The port opens normally and vanishes at the first write, so the failure shows up while waiting
// for the reply.
TEST_P(PortVanishes, EndsWithItsTextWithinItsLimitWithoutSpinning) {
    if (!GetParam().opensItself)
        OpenPort();
    line.OnWrite([](FakeSerialLine& l, std::string_view) { l.HangUp(); });
    EXPECT_FALSE(GetParam().run(link, err));
    EXPECT_EQ(err, GetParam().text);
    EXPECT_LE(Elapsed(), GetParam().limit);
    // A read on a dead port can return at once with nothing. On the manual clock such a loop might
    // not advance time, so the calls are counted as well as the time.
    EXPECT_LE(line.ReadCalls(), 3);
    if (GetParam().opensItself) {
        EXPECT_EQ(link.display, nullptr);
    }
}

// The limits are upper bounds: FindDevice may take 100ms plus 86400us, so 186400us. WaitDevice
// gets just 200ms, one attempt, since a dead port must end its repeats. Exchanges marked false
// need the port opened for them.
INSTANTIATE_TEST_SUITE_P(
    Exchanges, PortVanishes,
    ::testing::Values(
        VanishCase{"FindDevice", true,
                   [](Line& link, auto& e) { return LcdFindDevice(link, e) >= 0; },
                   u"Not found Device : Time out !", 100ms + 86400us},
        VanishCase{"ProbeDevice", false,
                   [](Line& link, auto& e) { return LcdProbeDevice(link, e); },
                   u"Failed to read data", 100ms + 172800us},
        VanishCase{"WaitDevice", true,
                   [](Line& link, auto& e) { return LcdWaitDevice(link, e, false); },
                   u"Failed to read data", 200ms},
        VanishCase{"TextColor", true,
                   [](Line& link, auto& e) { return LcdSetTextColor(link, 2, 1, 2, 3, e); },
                   u"Set TextColor Error : Time out !", 500ms + 1728ms},
        VanishCase{"TitleMode", true,
                   [](Line& link, auto& e) { return LcdSetTitleMode(link, 9, e); },
                   u"Set Title mode Error : Time out !", 500ms + 1728ms},
        VanishCase{"MainTextLines", true,
                   [](Line& link, auto& e) { return LcdSetMainTextLines(link, 1, e); },
                   u"Set Main Text Lines Error!", 500ms},
        VanishCase{"Configuration", true,
                   [](Line& link, auto& e) {
                       // Success is judged by the text delivered, so json starts empty and must
                       // stay empty when the port is lost.
                       std::u16string json;
                       LcdGetConfiguration(link, e, json);
                       return !json.empty();
                   },
                   u"Get configuration: Time out !", 100ms + 1296ms},
        VanishCase{
            "StartDownload", false,
            [](Line& link, auto& e) { return LcdStartDownload(link, "00000000", "00000100", e); },
            u"Failed to read data", 200ms + 4320ms},
        VanishCase{"MakeFile", false,
                   [](Line& link, auto& e) { return LcdMakeFile(link, "a", "1", "2", e); },
                   u"Make File failed : Time out !", 50ms + 864ms},
        VanishCase{"UpgradeReady", false,
                   [](Line& link, auto& e) { return LcdWaitUpgradeReady(link, e); },
                   u"Upgrade Failed: Time out 1!", 8640ms}),
    [](const auto& param) { return std::string(param.param.name); });

// The port is already gone before the call, so no time at all may pass, not even a first wait.
TEST_F(ProtocolTest, CrcReportOnAVanishedPortEndsAtOnce) {
    OpenPort();
    line.HangUp();
    EXPECT_FALSE(LcdWaitCrcReport(link, "513", err));
    EXPECT_EQ(err, u"Failed to read data");
    EXPECT_EQ(Elapsed(), 0ns);
}

}  // namespace
}  // namespace zoptra

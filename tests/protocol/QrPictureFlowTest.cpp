// The QR picture flow: the order of its steps, its waits, and the line switched back whatever
// the picture's result.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "protocol/LcdQrPicture.h"

namespace zoptra {
namespace {

using namespace std::chrono_literals;

// Records each step with the milliseconds the clock had moved when it ran.
class RecordingSteps : public QrPictureSteps {
  public:
    // The clock's reading at construction is the zero of the stamps, so a recorder built after
    // time has moved still counts from "0".
    explicit RecordingSteps(ManualClock& clock) : clock_(clock), begin_(clock.Now()) {}
    bool IsDisplayPortOpen() override { return portOpen; }
    bool OpenDisplayPort() override {
        Record("Open");
        return opens;
    }
    void SetLinkSpeed(int baud) override { Record("SetLinkSpeed " + std::to_string(baud)); }
    void SetPortBaudRate(int baud) override { Record("SetPortBaudRate " + std::to_string(baud)); }
    int SendQrPicture(int alignment) override {
        Record("SendQrPicture " + std::to_string(alignment));
        return result;
    }
    void CloseDisplayPort() override { Record("Close"); }
    int CurrentBaudRate() override { return operatorBaud; }

    bool portOpen = false;
    bool opens = true;
    int result = 0;
    int operatorBaud = 9600;
    std::vector<std::string> steps;

  private:
    void Record(const std::string& step) {
        // Whole milliseconds, fractions cut off. A 500 ms wait on the manual clock becomes the
        // prefix in "500 SetPortBaudRate 115200", so one string comparison covers both the order
        // and the timing of a step.
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(clock_.Now() - begin_);
        steps.push_back(std::to_string(ms.count()) + " " + step);
    }
    ManualClock& clock_;
    Clock::time_point begin_;
};

struct FlowCase {
    const char* name;
    int result;
    int operatorBaud;
    int alignment;
};

class QrPictureFlow : public ::testing::TestWithParam<FlowCase> {
  protected:
    // Keep this order: the next two members are constructed from clock and destroyed before it,
    // and steps holds a reference to it.
    ManualClock clock;
    ScopedClock useClock{clock};
    RecordingSteps steps{clock};
};

TEST_P(QrPictureFlow, SwitchesTheLineAroundThePictureWhateverItsResult) {
    const FlowCase& c = GetParam();
    steps.result = c.result;
    steps.operatorBaud = c.operatorBaud;
    const std::optional<int> code = LcdShowQrPictureFlow(steps, c.alignment);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, c.result);
    // The stamps add up the waits: 500 ms after the speed command, 100 ms more before the picture,
    // 300 ms between restoring the speed and closing. The comparison is exact, so an extra step
    // fails too.
    const std::vector<std::string> want = {
        "0 Open",
        "0 SetLinkSpeed 115200",
        "500 SetPortBaudRate 115200",
        "600 SendQrPicture " + std::to_string(c.alignment),
        "600 SetLinkSpeed " + std::to_string(c.operatorBaud),
        "900 Close",
    };
    EXPECT_EQ(steps.steps, want);
}

// The operator's rates differ per case, which shows that the restored speed is read from the steps
// and is not a constant.
INSTANTIATE_TEST_SUITE_P(Results, QrPictureFlow,
                         ::testing::Values(FlowCase{"Done", 0, 9600, 2},
                                           FlowCase{"NoPicture", 19, 38400, 1},
                                           FlowCase{"Refused", 21, 57600, 3}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(QrPictureFlow, AnOpenPortIsUsedAsItIs) {
    steps.portOpen = true;
    ASSERT_EQ(LcdShowQrPictureFlow(steps, 2), 0);
    // No "Open" comes first, yet the flow still closes a port that it found open.
    EXPECT_EQ(steps.steps.front(), "0 SetLinkSpeed 115200");
    EXPECT_EQ(steps.steps.back(), "900 Close");
}

TEST_F(QrPictureFlow, APortThatWillNotOpenSendsNothing) {
    steps.opens = false;
    // An empty result, unlike a code such as 0, means that no picture was tried. Close is not
    // called either.
    EXPECT_EQ(LcdShowQrPictureFlow(steps, 2), std::nullopt);
    EXPECT_EQ(steps.steps, std::vector<std::string>{"0 Open"});
}

TEST(QrPictureErrorText, FullWidthColonAndTheCode) {
    // The code is written in decimal: 19, not 0x13.
    EXPECT_EQ(QrPictureErrorText(19), u"Error\uFF1A19");
    EXPECT_EQ(QrPictureErrorText(255), u"Error\uFF1A255");
}

}  // namespace
}  // namespace zoptra

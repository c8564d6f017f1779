#include "comm/WireTime.h"

#include <gtest/gtest.h>

#include <string>

namespace zoptra {
namespace {

using namespace std::chrono_literals;

struct WireCase {
    const char* name;
    std::size_t bytes;
    long long baud;
    std::chrono::nanoseconds time;
};

class WireTimes : public ::testing::TestWithParam<WireCase> {};

TEST_P(WireTimes, AreTenBitTimesAByte) {
    EXPECT_EQ(WireTime(GetParam().bytes, GetParam().baud), GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, WireTimes,
    ::testing::Values(
        // "ABC" in its frame and the one character a port holds after it, at 9600.
        WireCase{"ShortCommandAt9600", 7, 9600, 7'291'666ns},
        WireCase{"OneCharacterAt9600", 1, 9600, 1'041'666ns},
        WireCase{"BlockAt115200", 257, 115200, 22'309'027ns},
        // An FT232R's own buffer full at 9600: a quarter of a second.
        WireCase{"AdapterBufferAt9600", 256, 9600, 266'666'666ns},
        WireCase{"NothingTakesNoTime", 0, 9600, 0ns},
        // A speed that was never set counts as the slowest line there is.
        WireCase{"NoSpeedIsFifty", 1, 0, 200'000'000ns}),
    [](const ::testing::TestParamInfo<WireCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace zoptra

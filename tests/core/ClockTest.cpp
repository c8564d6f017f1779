#include "core/Clock.h"

#include <gtest/gtest.h>

namespace zoptra {
namespace {

using namespace std::chrono_literals;

TEST(ClockTest, ScopedClockReplacesAndRestoresTheActiveClock) {
    ManualClock outer;
    ManualClock inner;
    EXPECT_EQ(&ActiveClock(), &SystemClock());
    {
        ScopedClock a(outer);
        EXPECT_EQ(&ActiveClock(), &outer);
        {
            ScopedClock b(inner);
            SleepFor(8640ms);
            EXPECT_EQ(inner.Now().time_since_epoch(), 8640ms);
            EXPECT_EQ(outer.Now().time_since_epoch(), 0ms);
        }
        EXPECT_EQ(&ActiveClock(), &outer);
    }
    EXPECT_EQ(&ActiveClock(), &SystemClock());
}

}  // namespace
}  // namespace zoptra

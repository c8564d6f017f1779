// The termios port on a recording terminal: before the line changes (a new speed, or the close
// giving back the settings it found) what was written is drained and the speed held until the
// last write's bytes and one character more have had their time on the wire.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "comm/TermiosPort.h"
#include "comm/testing/FakeTty.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

struct Fixture {
    ManualClock clock;
    ScopedClock useClock{clock};
    std::shared_ptr<FakeTtyRecord> record = std::make_shared<FakeTtyRecord>();
    std::vector<std::u16string> log;
    ScopedLogSink sink{[this](std::u16string_view line) { log.emplace_back(line); }};

    std::unique_ptr<SerialPort> Open(long long foundBaud, std::int32_t baud) {
        FoundLine found;
        found.tio = RawLineAt(foundBaud);
        return MakeTermiosPort(MakeFakeTty(record, foundBaud), "/dev/ttyFAKE0", found, baud);
    }
};

// The calls after the open, from the first write on.
std::vector<TtyCall> FromFirstWrite(const std::vector<TtyCall>& calls) {
    std::vector<TtyCall> out;
    bool seen = false;
    for (const TtyCall& c : calls) {
        seen = seen || c.kind == TtyCall::Write;
        if (seen)
            out.push_back(c);
    }
    return out;
}

struct ChangeCase {
    const char* name;
    long long foundBaud;
    std::int32_t workingBaud;
    std::size_t bytes;
    std::int32_t changeTo;  // 0: the close gives the found line back
    nanoseconds drainTakes;
    int queued;               // what the driver still holds when the write returns
    nanoseconds expectedGap;  // from the write's return to the change
};

class ChangeAfterWrite : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeAfterWrite, WritesDrainsHoldsThenChanges) {
    const ChangeCase& c = GetParam();
    Fixture f;
    f.record->SetDrainTakes(c.drainTakes);
    f.record->SetOutputQueued(c.queued);
    auto port = f.Open(c.foundBaud, c.workingBaud);
    ASSERT_EQ(port->WriteAll(std::string(c.bytes, 'A')), PortWriteResult::Written);
    if (c.changeTo != 0)
        EXPECT_TRUE(port->SetBaudRate(c.changeTo));
    else
        port.reset();

    const auto calls = FromFirstWrite(f.record->Calls());
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, TtyCall::Write);
    EXPECT_EQ(calls[1].kind, TtyCall::Drain);
    EXPECT_EQ(calls[2].kind, TtyCall::SetAttributes);
    EXPECT_EQ(calls[2].baud, c.changeTo != 0 ? c.changeTo : c.foundBaud);
    EXPECT_EQ(calls[2].at - calls[0].at, c.expectedGap);
    EXPECT_TRUE(f.log.empty());
}

constexpr nanoseconds Wire(std::size_t bytes, long long baud) {
    return nanoseconds(static_cast<long long>(bytes) * 10 * 1'000'000'000LL / baud);
}

INSTANTIATE_TEST_SUITE_P(
    Port, ChangeAfterWrite,
    ::testing::Values(
        // A short direct command, then the close restores the speed the line was found at.
        ChangeCase{"TextThenClose", 38400, 9600, 3, 0, 0ns, 0, Wire(4, 9600)},
        // The command before the switch to the transfer speed.
        ChangeCase{"CommandThenSwitchUp", 9600, 9600, 17, 115200, 0ns, 0, Wire(18, 9600)},
        // After a transfer, back to the operator's speed: the last block was on its way whole.
        ChangeCase{"BlockThenSwitchDown", 9600, 115200, 274, 9600, 0ns, 100, Wire(275, 115200)},
        // A write of megabytes returned once the driver had taken it: only what the driver
        // still held and an adapter's buffer can have been on the way.
        ChangeCase{"LongWrite", 38400, 115200, 4'000'000, 0, 0ns, 1000, Wire(1257, 115200)},
        // A drain that takes longer than the wire time needs no hold after it.
        ChangeCase{"SlowDrainIsTheHold", 38400, 9600, 3, 0, 50ms, 0, 50ms},
        // A drain that takes part of the wire time: the hold makes up the rest.
        ChangeCase{"ShortDrainThenRest", 38400, 9600, 3, 0, 1ms, 0, Wire(4, 9600)}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TermiosPort, NoDrainOrHoldWhenTheWireDoesNotChange) {
    struct Case {
        const char* name;
        long long foundBaud;
        std::int32_t workingBaud;
        bool write;
        std::int32_t changeTo;  // 0: close
        std::string kinds;      // after the open's setting
    };
    const Case cases[] = {
        // Found at the working speed: the close restores nothing the wire sees.
        {"close at the found speed", 9600, 9600, true, 0, "WSR"},
        // The same speed again.
        {"same speed again", 38400, 9600, true, 9600, "WS"},
        // Nothing written since the open: nothing to wait for.
        {"no write", 38400, 9600, false, 115200, "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto port = f.Open(c.foundBaud, c.workingBaud);
        const auto opened = f.record->Calls();
        if (c.write) {
            ASSERT_EQ(port->WriteAll("ABC"), PortWriteResult::Written);
        }
        if (c.changeTo != 0)
            port->SetBaudRate(c.changeTo);
        else
            port.reset();
        EXPECT_EQ(f.record->Kinds().substr(opened.size()), c.kinds);
        const auto calls = f.record->Calls();
        EXPECT_EQ(calls.back().at, opened.back().at);  // no time passed: no hold
    }
}

// Only the last write's bytes are held for: earlier ones have had their time while later
// ones were written, and a real driver's drain covers them.
TEST(TermiosPort, HoldCountsFromTheLastWrite) {
    Fixture f;
    auto port = f.Open(38400, 9600);
    ASSERT_EQ(port->WriteAll(std::string(100, 'x')), PortWriteResult::Written);
    f.clock.Advance(200ms);
    ASSERT_EQ(port->WriteAll("AB"), PortWriteResult::Written);
    const auto lastWrite = f.record->Calls().back().at;
    port.reset();
    const auto calls = f.record->Calls();
    ASSERT_EQ(f.record->Kinds().substr(1), "WWDSR");
    EXPECT_EQ(calls[4].at - lastWrite, Wire(3, 9600));
}

// A driver that never reports its transmitter empty cannot hold the line: the drain gives up
// after the wire time of what was queued plus a margin, says so in the log, and the change
// still happens after the hold.
TEST(TermiosPort, WedgedDrainIsBoundedAndLogged) {
    Fixture f;
    f.record->SetDrainWedged(true);
    f.record->SetOutputQueued(1000);
    auto port = f.Open(38400, 9600);
    ASSERT_EQ(port->WriteAll("ABC"), PortWriteResult::Written);
    port.reset();

    const auto calls = FromFirstWrite(f.record->Calls());
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].kind, TtyCall::Drain);
    const nanoseconds bound = Wire(1000 + 256, 9600) + 100ms;
    EXPECT_EQ(calls[1].bound, bound);
    EXPECT_EQ(calls[1].at - calls[0].at, bound);
    EXPECT_EQ(calls[2].kind, TtyCall::SetAttributes);
    EXPECT_EQ(calls[2].at, calls[1].at);  // the bound outlasted the wire time
    ASSERT_EQ(f.log.size(), 1u);
    EXPECT_NE(f.log[0].find(u"1409 ms"), std::u16string::npos) << Utf16ToUtf8(f.log[0]);
}

}  // namespace
}  // namespace zoptra

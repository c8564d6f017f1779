#pragma once
// A display port on a scripted line, a clock that moves only when the code waits, and the
// protocol log captured, for every exchange test.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "../comm/Bytes.h"
#include "comm/Line.h"
#include "comm/testing/FakeSerialLine.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "protocol/LcdPort.h"

namespace zoptra::test {

using namespace std::chrono_literals;
using Piece = std::pair<std::chrono::nanoseconds, std::string>;  // delay after the write, bytes

// The fake port as the tool names it and as its opener is given it, on each system.
#if defined(_WIN32)
inline constexpr char16_t kFakePortName[] = u"COM9";
inline constexpr char kFakePortPath[] = "\\\\.\\COM9";
#else
inline constexpr char16_t kFakePortName[] = u"/dev/ttyFAKE0";
inline constexpr char kFakePortPath[] = "/dev/ttyFAKE0";
#endif

// The identify command, as the display expects it.
inline const std::string kIdentify = Hex("02 07 16 01");

class ProtocolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        link.settings.port = kFakePortName;
        link.settings.baudRate = 9600;
        link.settings.language = 0x0409;
        line.OnWrite([this](FakeSerialLine& l, std::string_view written) {
            for (const auto& [command, pieces] : rules_) {
                if (written != command)
                    continue;
                for (const Piece& p : pieces)
                    l.FeedAfter(p.first, p.second);
            }
        });
    }
    void TearDown() override {
        LcdClose(link);
        link.settings.port.clear();
    }

    // The display answers command (the exact bytes of one write) with these pieces.
    void Answer(const std::string& command, std::vector<Piece> pieces) {
        rules_.emplace_back(command, std::move(pieces));
    }

    std::chrono::nanoseconds Elapsed() const { return clock.Now() - begin; }

    // Opens the display port the way the transfer jobs do before the primitives.
    void OpenPort() {
        std::u16string openText;
        ASSERT_EQ(LcdOpen(link, openText), kLcdOpened);
    }

    static std::u16string Sent(std::string_view hex) { return u"----> " + Wide(hex); }
    static std::u16string Received(std::string_view hex) { return u"<---- " + Wide(hex); }

    ManualClock clock;
    ScopedClock useClock{clock};
    Clock::time_point begin = clock.Now();
    ScopedFakePorts ports;
    FakeSerialLine& line = ports.Add(kFakePortPath);
    Line link;  // the tool's side of the line, on the fake port
    std::vector<std::u16string> log;
    ScopedLogSink sink{[this](std::u16string_view l) { log.emplace_back(l); }};
    std::u16string err;

  private:
    static std::u16string Wide(std::string_view ascii) {
        return std::u16string(ascii.begin(), ascii.end());
    }
    std::vector<std::pair<std::string, std::vector<Piece>>> rules_;
};

}  // namespace zoptra::test

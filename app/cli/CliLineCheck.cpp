// "line-check": after the sweep has found the display, N identify exchanges at its speed, each
// timed from the write to the reply's last byte. For long cables and doubtful adapters: a lost
// or garbled answer here is one that a setting command or a transfer would meet too.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/cli/CliSession.h"
#include "comm/LatencyTimer.h"
#include "core/Utf.h"
#include "protocol/LcdConnect.h"
#include "protocol/LcdDiscovery.h"
#include "protocol/LcdPort.h"

namespace zoptra::cli {

namespace {

constexpr int kDefaultCount = 20;
constexpr int kMaxCount = 1000;

struct Tally {
    int answered = 0;
    int late = 0;  // answered, but too late for the tool's own exchanges (AnswerInTime)
    int lost = 0;
    int garbled = 0;
    std::vector<double> roundTripsMs;  // of the answered exchanges
};

double Milliseconds(std::chrono::nanoseconds d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string WholeMs(double ms) {
    return std::to_string(static_cast<long>(std::lround(ms))) + " ms";
}

const char* OutcomeName(TimedIdentify::Outcome outcome) {
    switch (outcome) {
        case TimedIdentify::Outcome::Answered:
            return "answered";
        case TimedIdentify::Outcome::Garbled:
            return "garbled";
        case TimedIdentify::Outcome::Lost:
            break;
    }
    return "lost";
}

// "9600 baud: 18/20 answered, round trip 101 ms median, 104 ms max, 1 lost, 1 garbled".
std::string Verdict(int baud, int count, const Tally& tally) {
    std::string verdict = std::to_string(baud) + " baud: " + std::to_string(tally.answered) + "/" +
                          std::to_string(count) + " answered";
    if (!tally.roundTripsMs.empty()) {
        verdict +=
            ", round trip " + WholeMs(Median(tally.roundTripsMs)) + " median, " +
            WholeMs(*std::max_element(tally.roundTripsMs.begin(), tally.roundTripsMs.end())) +
            " max";
    }
    if (tally.late > 0) {
        verdict += ", " + std::to_string(tally.late) + " too late";
    }
    if (tally.lost > 0) {
        verdict += ", " + std::to_string(tally.lost) + " lost";
    }
    if (tally.garbled > 0) {
        verdict += ", " + std::to_string(tally.garbled) + " garbled";
    }
    return verdict;
}

void ReportLatencyTimer(Session& s) {
    const std::optional<LatencyTimer> timer = PortLatencyTimer(Utf16ToUtf8(s.port));
    s.result["latency_timer_ms"] = nullptr;
    if (timer) {
        s.reporter.Line("adapter latency timer: " + std::to_string(timer->milliseconds) + " ms");
        s.result["latency_timer_ms"] = timer->milliseconds;
    }
}

// A display whose every answer is garbled is found by no sweep; line-check takes the first speed
// at which bytes come back at all, so that it can count the garbled answers there.
bool FindGarbledDisplay(Session& s) {
    for (const std::int32_t speed : SpeedsToTry(s.line.global, s.port)) {
        s.link.settings.baudRate = speed;
        std::u16string errText;
        if (LcdOpen(s.link, errText) != 1) {
            continue;
        }
        const TimedIdentify probe = LcdTimedIdentify(s.link, -1);
        LcdClose(s.link);
        if (probe.outcome != TimedIdentify::Outcome::Lost) {
            s.baud = speed;
            return true;
        }
    }
    return false;
}

// The display by the sweep of Connect, or failing that by the bytes it sends.
int FindLineCheckDisplay(Session& s) {
    if (const int status = ChoosePort(s); status != kExitDone) {
        return status;
    }
    return FindDisplay(s, FindGarbledDisplay);
}

// What a late display means and what to do about it.
std::string LateAdvice(const Tally& tally, int count) {
    return std::to_string(tally.late) + " of " + std::to_string(count) +
           " answers came later than the display protocol allows (its first bytes within 100 ms "
           "of the request, its last within 186.4 ms): setting commands and transfers to this "
           "display will fail. Look for what holds the bytes back: a USB adapter's latency timer "
           "(zoptra-cli doctor), a converter or radio link in the line, a display busy with a "
           "picture show";
}

}  // namespace

int PrepareLineCheck(Session& s) {
    s.plan.exchanges = kDefaultCount;
    if (const auto count = s.line.Option("count")) {
        const std::optional<int> n = NumberIn(*count, 1, kMaxCount);
        if (!n) {
            return s.Fail(kExitUsage, "--count wants a number of 1 to 1000, not " + *count);
        }
        s.plan.exchanges = *n;
    }
    return kExitDone;
}

int RunLineCheck(Session& s) {
    if (const int status = FindLineCheckDisplay(s); status != kExitDone) {
        return status;
    }
    std::u16string errText;
    if (LcdOpen(s.link, errText) != 1) {
        return s.Fail(kExitNoDisplay, s.port + u": " + errText);
    }
    Tally tally;
    for (int k = 1; k <= s.plan.exchanges && s.Signalled() == 0; ++k) {
        const TimedIdentify exchange = LcdTimedIdentify(s.link, s.model);
        switch (exchange.outcome) {
            case TimedIdentify::Outcome::Answered:
                ++tally.answered;
                tally.late += AnswerInTime(exchange) ? 0 : 1;
                tally.roundTripsMs.push_back(Milliseconds(exchange.roundTrip));
                break;
            case TimedIdentify::Outcome::Garbled:
                ++tally.garbled;
                break;
            case TimedIdentify::Outcome::Lost:
                ++tally.lost;
                break;
        }
        s.reporter.Object({{"type", "exchange"},
                           {"number", k},
                           {"outcome", OutcomeName(exchange.outcome)},
                           {"round_trip_ms", Milliseconds(exchange.roundTrip)},
                           {"in_time", AnswerInTime(exchange)}});
    }
    LcdClose(s.link);

    s.reporter.Line("answered: " + std::to_string(tally.answered));
    s.reporter.Line("lost: " + std::to_string(tally.lost));
    s.reporter.Line("garbled: " + std::to_string(tally.garbled));
    s.reporter.Line("too late: " + std::to_string(tally.late));
    ReportLatencyTimer(s);
    const std::string verdict = Verdict(s.baud, s.plan.exchanges, tally);
    s.reporter.Line(verdict);
    s.result["baud"] = s.baud;
    s.result["count"] = s.plan.exchanges;
    s.result["answered"] = tally.answered;
    s.result["lost"] = tally.lost;
    s.result["garbled"] = tally.garbled;
    s.result["median_ms"] = nullptr;
    s.result["max_ms"] = nullptr;
    if (!tally.roundTripsMs.empty()) {
        s.result["median_ms"] = Median(tally.roundTripsMs);
        s.result["max_ms"] =
            *std::max_element(tally.roundTripsMs.begin(), tally.roundTripsMs.end());
    }
    s.result["late"] = tally.late;
    s.result["verdict"] = verdict;
    if (tally.late > 0) {
        return s.Fail(kExitFailed, LateAdvice(tally, s.plan.exchanges));
    }
    return tally.answered == s.plan.exchanges ? kExitDone : kExitFailed;
}

}  // namespace zoptra::cli

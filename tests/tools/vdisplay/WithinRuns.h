#pragma once
// Runs against a display that paces its line and reads late (the read-late fault), judging each
// byte by the speed that held while it crossed the line. A loaded machine can keep the display's
// reader from waking within the one character of slack the tool leaves after a command, and the
// display then judges the bytes late: such a run is tried again, three runs at most. A close
// that gives the line back right after the write fails every run.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace zoptra::testing_support {

inline constexpr int kLateReaderRuns = 3;

// Calls run (one run on a fresh display: empty when all went as it should, else what went
// wrong) until a run goes right, kLateReaderRuns times at most; fails with the first run's
// report when none did.
inline void ExpectWithinRuns(const std::function<std::string()>& run) {
    std::vector<std::string> failures;
    for (int i = 0; i < kLateReaderRuns; ++i) {
        const std::string failure = run();
        if (failure.empty()) {
            break;
        }
        failures.push_back(failure);
    }
    const auto runs = static_cast<std::size_t>(kLateReaderRuns);
    EXPECT_LT(failures.size(), runs) << failures.front();
    if (!failures.empty() && failures.size() < runs) {
        std::cout << "runs judged late on a loaded machine: " << failures.size() << "\n";
    }
}

}  // namespace zoptra::testing_support

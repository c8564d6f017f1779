#include "core/Log.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zoptra {
namespace {

class LogTest : public ::testing::Test {
  protected:
    std::vector<std::u16string> lines;
    ScopedLogSink sink{[this](std::u16string_view line) { lines.emplace_back(line); }};
};

TEST_F(LogTest, LinesReachTheSinkAndEmptyOnesDoNot) {
    AddLog(u"first");
    AddLog(u"");
    AddLog(u"\u4F60");
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"first", u"\u4F60"}));
}

TEST_F(LogTest, SentAndReceivedBytesInUpperHex) {
    LogSent(std::string("\x02\x07\x16\x05", 4));
    LogReceived(std::string("\xab\x00", 2));
    LogReceived("");
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"----> 02071605", u"<---- AB00", u"<---- "}));
}

TEST_F(LogTest, GuardRestoresThePreviousSink) {
    {
        std::vector<std::u16string> inner;
        ScopedLogSink guard([&inner](std::u16string_view line) { inner.emplace_back(line); });
        AddLog(u"inner");
        EXPECT_EQ(inner.size(), 1u);
    }
    AddLog(u"outer");
    EXPECT_EQ(lines, std::vector<std::u16string>{u"outer"});
}

TEST_F(LogTest, EmptySinkDiscards) {
    {
        ScopedLogSink none{LogSink{}};
        AddLog(u"lost");
        LogSent("x");
    }
    EXPECT_TRUE(lines.empty());
}

TEST(LogThreadsTest, ConcurrentLinesAllArrive) {
    std::mutex mutex;
    int count = 0;
    ScopedLogSink guard([&](std::u16string_view) {
        std::lock_guard lock(mutex);
        ++count;
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 250; ++i)
                AddLog(u"line");
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(count, 1000);
}

}  // namespace
}  // namespace zoptra

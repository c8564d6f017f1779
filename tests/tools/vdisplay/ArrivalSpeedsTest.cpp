// The display judges each byte by the line's speed when it arrived, not when it reads it: runs
// of bytes that came before and after a speed change keep their own speeds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/vdisplay/ArrivalSpeeds.h"
#include "tools/vdisplay/PtyLine.h"
#include "tools/vdisplay/PtySpeed.h"

namespace zoptra {
namespace {

using Runs = std::vector<std::pair<std::size_t, unsigned>>;

class ArrivalSpeedsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(line.Open(9600, &error)) << error;
        tool = ::open(line.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(tool, 0);
    }
    void TearDown() override {
        if (tool >= 0)
            ::close(tool);
    }

    // The tool sends at `baud`; the bytes are waiting at the display's end when this returns
    // (the kernel hands them on a moment after the write; bounded at 5 s).
    void Send(const std::string& bytes, unsigned baud) {
        ASSERT_TRUE(WriteTtySpeed(tool, baud));
        const int before = line.Unread();
        ASSERT_EQ(::write(tool, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        for (int i = 0; i < 500 && line.Unread() < before + static_cast<int>(bytes.size()); ++i)
            ::poll(nullptr, 0, 10);
        ASSERT_EQ(line.Unread(), before + static_cast<int>(bytes.size()));
    }
    std::string Read(std::size_t n) {
        std::string got(n, '\0');
        EXPECT_EQ(::read(line.MasterFd(), got.data(), n), static_cast<ssize_t>(n));
        return got;
    }

    PtyLine line;
    int tool = -1;
    ArrivalSpeeds arrivals;
};

TEST_F(ArrivalSpeedsTest, EachRunKeepsTheSpeedItCameAt) {
    Send("ABC", 9600);
    arrivals.Note(line);
    Send("xy", 38400);  // the tool gave the line back at once: these two came at 38400
    arrivals.Note(line);
    arrivals.Note(line);  // nothing new: nothing counted twice
    Send("Z", 9600);
    arrivals.Note(line);
    ASSERT_EQ(arrivals.Total(), 6u);

    EXPECT_EQ(Read(4), "ABCx");
    EXPECT_EQ(arrivals.Take(4), (Runs{{3, 9600}, {1, 38400}}));
    EXPECT_EQ(arrivals.Total(), 2u);
    EXPECT_EQ(Read(2), "yZ");
    EXPECT_EQ(arrivals.Take(2), (Runs{{1, 38400}, {1, 9600}}));
    EXPECT_EQ(arrivals.Total(), 0u);
}

TEST_F(ArrivalSpeedsTest, RunsAtOneSpeedJoinAndLaterLooksCountOnlyTheNewBytes) {
    Send("AB", 9600);
    arrivals.Note(line);
    Send("CD", 9600);
    arrivals.Note(line);
    EXPECT_EQ(Read(4), "ABCD");
    EXPECT_EQ(arrivals.Take(4), (Runs{{4, 9600}}));

    // The bytes read are gone from the count: a new look counts only what came since.
    Send("E", 19200);
    arrivals.Note(line);
    EXPECT_EQ(arrivals.Total(), 1u);
    EXPECT_EQ(Read(1), "E");
    EXPECT_EQ(arrivals.Take(1), (Runs{{1, 19200}}));
}

}  // namespace
}  // namespace zoptra

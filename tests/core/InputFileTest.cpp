#include "core/InputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

using testing_support::TempDir;

TEST(InputFileTest, ReadsAFileUpToTheLimit) {
    TempDir dir;
    const std::string bytes("\x00\xFF{}", 4);
    const auto read = ReadInputFile(dir.Write("item.bin", bytes), 4);
    ASSERT_TRUE(read.ok()) << Utf16ToUtf8(read.error());
    EXPECT_EQ(*read, bytes);
}

// Each refusal says why, so that the operator's message can name the file and the reason. A FIFO
// is refused without waiting for a writer.
TEST(InputFileTest, RefusesWhatNoCommandCanUseAndSaysWhy) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path() / "folder");
    dir.Write("empty", "");
    dir.Write("big", std::string(1025, 'x'));
    dir.Write("file", "x");
    struct Case {
        std::string name;
        std::size_t limit;
        std::string reason;  // empty: read
        EmptyFile empty = EmptyFile::Refused;
    };
    const std::vector<Case> cases = {
        {"missing", 1024, "no such file"},
        {"file/below", 1024, "no such file"},
        {"folder", 1024, "is a directory"},
        {"fifo", 1024, "is not a regular file"},
        {"empty", 1024, "is empty"},
        {"empty", 1024, "", EmptyFile::Allowed},
        {"fifo", 1024, "is not a regular file", EmptyFile::Allowed},
        {"big", 1024, "is larger than 1 KiB"},
        {"big", 2 * 1024 * 1024, ""},
        {"big", 1000, "is larger than 1000 bytes"},
    };
    for (const Case& c : cases) {
        const auto read = ReadInputFile(dir.path() / c.name, c.limit, c.empty);
        EXPECT_EQ(read.ok(), c.reason.empty()) << c.name;
        if (!read.ok()) {
            EXPECT_EQ(Utf16ToUtf8(read.error()), c.reason) << c.name;
        }
    }
}

}  // namespace
}  // namespace zoptra

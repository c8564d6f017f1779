#include "core/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "TempDir.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

using testing_support::ReadAll;
using testing_support::TempDir;

std::size_t FilesIn(const std::filesystem::path& dir) {
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(dir);
         it != std::filesystem::directory_iterator(); ++it)
        ++n;
    return n;
}

TEST(AtomicFileTest, CreatesAndReplacesWithExactBytes) {
    TempDir dir;
    const auto file = dir.path() / "settings.ini";
    const std::string first("{\r\n\0\xFF}", 6);
    ASSERT_TRUE(WriteFileAtomically(file, first).ok());
    EXPECT_EQ(ReadAll(file), first);
    ASSERT_TRUE(WriteFileAtomically(file, "x").ok());
    EXPECT_EQ(ReadAll(file), "x");
    EXPECT_EQ(FilesIn(dir.path()), 1u) << "no temporary file stays behind";
}

TEST(AtomicFileTest, KeepsTheRightsOfTheReplacedFile) {
    TempDir dir;
    const auto file = dir.Write("a.ini", "old");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(file, "new").ok());
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(AtomicFileTest, FailureLeavesTheOldFile) {
    TempDir dir;
    // A folder cannot be renamed over; the old content (a folder here) survives.
    std::filesystem::create_directory(dir.path() / "taken");
    dir.Write("taken/inside", "keep");
    const auto status = WriteFileAtomically(dir.path() / "taken", "data");
    ASSERT_FALSE(status.ok());
    EXPECT_NE(Utf16ToUtf8(status.error()).find("taken"), std::string::npos);
    EXPECT_EQ(ReadAll(dir.path() / "taken" / "inside"), "keep");
    EXPECT_EQ(FilesIn(dir.path()), 1u);

    const auto missing = WriteFileAtomically(dir.path() / "no-such-folder" / "a.ini", "x");
    EXPECT_FALSE(missing.ok());
}

}  // namespace
}  // namespace zoptra

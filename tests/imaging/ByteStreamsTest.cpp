#include <gtest/gtest.h>

#include "imaging/ByteStreams.h"
#include "tests/imaging/TestPictures.h"

namespace zoptra {
namespace {

// Byte i is i * 7 mod 251: no block of it repeats another, so a lost or doubled block shows.
std::string Pattern(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        s[i] = char(i * 7 % 251);
    }
    return s;
}

TEST(ReadFileToString, KeepsEveryByte) {
    test::TempFiles files;
    EXPECT_EQ(ReadFileToString(files.Write("three", std::string("\x00\xFF\x0A", 3))),
              std::string("\x00\xFF\x0A", 3));
    EXPECT_EQ(ReadFileToString(files.Write("empty", "")), "");
    for (std::size_t size : {std::size_t(65535), std::size_t(65536), std::size_t(266752)}) {
        const std::string bytes = Pattern(size);
        EXPECT_EQ(ReadFileToString(files.Write("p", bytes)), bytes) << size;
    }
}

TEST(ReadFileToString, MissingOrNoFileGivesEmpty) {
    test::TempFiles files;
    EXPECT_EQ(ReadFileToString(files.Path("missing")), "");
    files.Write("sub/x", "x");                        // no folder: nothing written
    EXPECT_EQ(ReadFileToString(files.Path("")), "");  // the folder itself
}

TEST(ReadFileLimited, RefusesMoreThanTheLimitWithAReason) {
    test::TempFiles files;
    const std::u16string name = files.Write("big.bin", Pattern(1001));
    const Result<std::string> over = ReadFileLimited(name, 1000);
    ASSERT_FALSE(over.ok());
    EXPECT_NE(over.error().find(u"big.bin"), std::u16string::npos);
    const Result<std::string> exact = ReadFileLimited(name, 1001);
    ASSERT_TRUE(exact.ok());
    EXPECT_EQ(exact.value(), Pattern(1001));
}

}  // namespace
}  // namespace zoptra

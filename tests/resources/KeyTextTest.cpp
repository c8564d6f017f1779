#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/Utf.h"
#include "resources/DownloadItems.h"

namespace zoptra {
namespace {

// A key file of the test's own in a fresh folder, named by $ZOPTRA_KEY_FILE while the test runs.
class KeyTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zoptra-keytext-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        if (const char* old = std::getenv("ZOPTRA_KEY_FILE")) {
            saved_ = old;
        }
        path_ = dir_ / "display-keys.conf";
        setenv("ZOPTRA_KEY_FILE", path_.c_str(), 1);
    }
    void TearDown() override {
        if (saved_) {
            setenv("ZOPTRA_KEY_FILE", saved_->c_str(), 1);
        } else {
            unsetenv("ZOPTRA_KEY_FILE");
        }
        std::filesystem::remove_all(dir_);
    }
    void WriteKeys(const std::string& text) {
        std::ofstream(path_) << text;
        chmod(path_.c_str(), 0600);
    }

    std::filesystem::path dir_;
    std::filesystem::path path_;
    std::optional<std::string> saved_;
};

constexpr const char* kKeys =
    "challenge_key=Aa1Bb2Cc3Dd4Ee5F\n"
    "answer_key=Gg6Hh7Ii8Jj9Kk0L\n"
    "iv=Mm1Nn2Oo3Pp4Qq5R\n";

TEST_F(KeyTextTest, FirmwareRowTakesTheFirmwareKeyOfTheFile) {
    WriteKeys(std::string(kKeys) + "firmware_key=Ss6Tt7Uu8Vv9Ww0X\n");
    const auto key = DownloadItemKeyText(92);
    ASSERT_TRUE(key.ok()) << Utf16ToUtf8(key.error());
    EXPECT_EQ(key.value(), "Ss6Tt7Uu8Vv9Ww0X");
}

TEST_F(KeyTextTest, OtherRowsHaveNoKeyText) {
    WriteKeys(std::string(kKeys) + "firmware_key=Ss6Tt7Uu8Vv9Ww0X\n");
    for (const int row : {0, 16, 76, 90, 91}) {
        const auto key = DownloadItemKeyText(row);
        ASSERT_TRUE(key.ok()) << row;
        EXPECT_EQ(key.value(), "") << row;
    }
}

TEST_F(KeyTextTest, MissingFileIsAnErrorNamingIt) {
    const auto key = DownloadItemKeyText(92);
    ASSERT_FALSE(key.ok());
    EXPECT_NE(Utf16ToUtf8(key.error()).find(path_.string()), std::string::npos)
        << Utf16ToUtf8(key.error());
}

TEST_F(KeyTextTest, FileWithoutFirmwareKeyIsAnErrorNamingIt) {
    WriteKeys(kKeys);
    const auto key = DownloadItemKeyText(92);
    ASSERT_FALSE(key.ok());
    const std::string error = Utf16ToUtf8(key.error());
    EXPECT_NE(error.find(path_.string()), std::string::npos) << error;
    EXPECT_NE(error.find("firmware_key"), std::string::npos) << error;
}

}  // namespace
}  // namespace zoptra

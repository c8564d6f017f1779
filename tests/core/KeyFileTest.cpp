#include "core/KeyFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ScopedEnvironment.h"
#include "SecondUser.h"
#include "TempDir.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

using testing_support::kSecondUserName;
using testing_support::RunAsSecondUser;
using testing_support::TempDir;

const std::string kChallenge = "ChallengeKey0001";
const std::string kAnswer = "AnswerKey-000002";
const std::string kIv = "InitVector000003";

std::string GoodFile() {
    return "challenge_key=" + kChallenge + "\nanswer_key=" + kAnswer + "\niv=" + kIv + "\n";
}

class KeyFileTest : public ::testing::Test {
  protected:
    std::filesystem::path WritePrivate(const std::string& text) {
        const auto file = dir.Write("display-keys.conf", text);
        std::filesystem::permissions(
            file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        return file;
    }
    TempDir dir;
};

TEST_F(KeyFileTest, ReadsTheThreeKeys) {
    const auto keys = ReadKeyFile(WritePrivate(GoodFile()));
    ASSERT_TRUE(keys.ok()) << Utf16ToUtf8(keys.error());
    EXPECT_EQ(keys->challenge_key, kChallenge);
    EXPECT_EQ(keys->answer_key, kAnswer);
    EXPECT_EQ(keys->iv, kIv);
    EXPECT_EQ(keys->warning, u"");
}

// Key files written for earlier versions may carry a firmware_key= line; nothing needs it, and
// such a file still gives its keys.
TEST_F(KeyFileTest, AcceptsCrLfCommentsBlankLinesAndAnOldFirmwareKeyLine) {
    const std::string text = "# keys of the displays\r\n\r\niv=" + kIv +
                             "\r\nanswer_key=" + kAnswer + "\r\n  challenge_key =" + kChallenge +
                             "\r\nfirmware_key=" + kChallenge + "\r\n";
    const auto keys = ReadKeyFile(WritePrivate(text));
    ASSERT_TRUE(keys.ok()) << Utf16ToUtf8(keys.error());
    EXPECT_EQ(keys->challenge_key, kChallenge);
    EXPECT_EQ(keys->iv, kIv);
}

TEST_F(KeyFileTest, KeyFileTextReadsBack) {
    DisplayKeys keys{kChallenge, kAnswer, kIv, u""};
    const auto read = ReadKeyFile(WritePrivate(KeyFileText(keys)));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->challenge_key, kChallenge);
    EXPECT_EQ(read->answer_key, kAnswer);
    EXPECT_EQ(read->iv, kIv);
}

TEST_F(KeyFileTest, MalformedFilesNameTheFileAndTheProblem) {
    struct Case {
        std::string text;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"", "has no challenge_key= line"},
        {"challenge_key=" + kChallenge + "\niv=" + kIv + "\n", "has no answer_key= line"},
        {GoodFile() + "iv=" + kIv + "\n", "line 4: iv repeated"},
        {"challenge_key=short\n", "line 1: challenge_key must be 16 characters long (it has 5)"},
        {"challenge_key=" + kChallenge + "X\n", "it has 17"},
        {"answer_key=Answer\xC3\xA9Key-0002\n", "answer_key holds characters that are not"},
        {"just words\n", "line 1: expected name=value"},
        {"colour=" + kIv + "\n", "line 1: unknown name"},
        // A blank typed instead of "=" before a key that holds one.
        {"challenge_key Chall=ngeKey0001\n", "line 1: unknown name"},
        {"iv\t" + kChallenge + "\n", "line 1: expected name=value"},
        // One key for both ways: a display that echoes the challenge would pass.
        {"challenge_key=" + kChallenge + "\n\nanswer_key=" + kChallenge + "\niv=" + kIv + "\n",
         "line 3: answer_key is the same as challenge_key"},
    };
    for (const auto& c : cases) {
        const auto file = WritePrivate(c.text);
        const auto keys = ReadKeyFile(file);
        ASSERT_FALSE(keys.ok()) << c.problem;
        const std::string error = Utf16ToUtf8(keys.error());
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // The line is named by its number, never by what it holds.
        EXPECT_EQ(error.find(kChallenge), std::string::npos) << "no key in an error text";
        EXPECT_EQ(error.find("Chall"), std::string::npos) << error;
        EXPECT_EQ(error.find("colour"), std::string::npos) << error;
    }
}

TEST_F(KeyFileTest, MissingFolderAndHugeFiles) {
    auto keys = ReadKeyFile(dir.path() / "none.conf");
    ASSERT_FALSE(keys.ok());
    EXPECT_NE(Utf16ToUtf8(keys.error()).find("cannot be opened"), std::string::npos);

    keys = ReadKeyFile(dir.path());
    ASSERT_FALSE(keys.ok());
    EXPECT_NE(Utf16ToUtf8(keys.error()).find("not a regular file"), std::string::npos);

    keys = ReadKeyFile(WritePrivate(GoodFile() + std::string(70000, '#')));
    ASSERT_FALSE(keys.ok());
    EXPECT_NE(Utf16ToUtf8(keys.error()).find("larger than 64 KiB"), std::string::npos);
}

// A key file that is a FIFO would block an open for good; it is refused at once instead. Should
// the read block all the same, the guard opens the FIFO's other end so that the test ends.
TEST_F(KeyFileTest, AFifoIsRefusedWithoutWaitingForAWriter) {
    const auto fifo = dir.path() / "display-keys.conf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> returned{false};
    std::atomic<bool> guardOpened{false};
    std::thread guard([&] {
        for (int i = 0; i < 500 && !returned; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!returned) {
            guardOpened = true;
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    const auto keys = ReadKeyFile(fifo);
    returned = true;
    guard.join();
    EXPECT_FALSE(guardOpened) << "the read waited for a writer";
    ASSERT_FALSE(keys.ok());
    EXPECT_NE(Utf16ToUtf8(keys.error()).find("is not a regular file"), std::string::npos)
        << Utf16ToUtf8(keys.error());
}

TEST_F(KeyFileTest, FileReadableByOthersIsReported) {
    const auto file = WritePrivate(GoodFile());
    for (mode_t mode : {0640, 0604, 0644}) {
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        const auto keys = ReadKeyFile(file);
        ASSERT_TRUE(keys.ok());
        EXPECT_NE(Utf16ToUtf8(keys->warning).find("readable by other users"), std::string::npos)
            << mode;
        EXPECT_NE(Utf16ToUtf8(keys->warning).find(file.string()), std::string::npos);
    }
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(ReadKeyFile(file)->warning, u"");
}

// Keys another user could have written are not the display's: a file that group or others may
// change, or one that belongs to another user, is refused; only reading by others is a warning.
TEST_F(KeyFileTest, AFileOthersCanChangeIsRefused) {
    const auto file = WritePrivate(GoodFile());
    for (mode_t mode : {0620, 0602, 0622, 0666, 0660}) {
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        const auto keys = ReadKeyFile(file);
        ASSERT_FALSE(keys.ok()) << std::oct << mode;
        EXPECT_NE(Utf16ToUtf8(keys.error()).find("can be changed by other users"),
                  std::string::npos)
            << Utf16ToUtf8(keys.error());
    }
}

TEST_F(KeyFileTest, AFileOfAnotherUserIsRefusedButRootsIsUsed) {
    ZOPTRA_SECOND_USER_OR_SKIP(other);
    const auto file = WritePrivate(GoodFile());
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    // Root's file, read by the other user: an administrator may hand out the keys.
    const std::string path = file.string();
    EXPECT_EQ(RunAsSecondUser(other, [&] { return ReadKeyFile(path).ok() ? 0 : 1; }), 0);

    ASSERT_EQ(::chown(file.c_str(), other.uid, other.gid), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    const auto keys = ReadKeyFile(file);
    ASSERT_FALSE(keys.ok());
    EXPECT_NE(Utf16ToUtf8(keys.error()).find(std::string("belongs to ") + kSecondUserName),
              std::string::npos)
        << Utf16ToUtf8(keys.error());
}

// Variables of the environment set for one test only.
class KeyFileLocation : public ScopedEnvironment {};

TEST_F(KeyFileLocation, EnvironmentChoosesThePath) {
    Set("ZOPTRA_KEY_FILE", "/somewhere/keys.conf");
    Set("XDG_CONFIG_HOME", "/xdg");
    Set("HOME", "/home/op");
    EXPECT_EQ(KeyFilePath(), "/somewhere/keys.conf");
    Set("ZOPTRA_KEY_FILE", "");
    EXPECT_EQ(KeyFilePath(), "/xdg/zoptra/display-keys.conf");
    Set("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(KeyFilePath(), "/home/op/.config/zoptra/display-keys.conf");
    Set("XDG_CONFIG_HOME", "relative/dir");  // not absolute: ignored
    EXPECT_EQ(KeyFilePath(), "/home/op/.config/zoptra/display-keys.conf");
}

TEST_F(KeyFileLocation, ReadsFromTheEnvironmentPath) {
    TempDir dir;
    const auto file = dir.Write("k.conf", GoodFile());
    ::chmod(file.c_str(), 0600);
    Set("ZOPTRA_KEY_FILE", file.c_str());
    const auto keys = ReadKeyFile();
    ASSERT_TRUE(keys.ok());
    EXPECT_EQ(keys->iv, kIv);
}

}  // namespace
}  // namespace zoptra

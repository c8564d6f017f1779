#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <string>

#include "comm/Comm.h"
#include "core/Utf.h"
#include "tests/core/TestNames.h"

namespace zoptra {
namespace {

struct TextCase {
    std::uint16_t lang;
    std::uint8_t code;
    std::u16string prefix;
    std::u16string expected;
};

class CommErrorTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(CommErrorTextTable, BuildsPrefixBlankMessageAndBang) {
    const TextCase& c = GetParam();
    std::u16string text = u"stale";
    CommErrorText(c.lang, c.code, c.prefix, text);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(CommErrorText(c.lang, c.code, c.prefix), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CommErrorTextTable,
    ::testing::Values(
        TextCase{0x0409, 0, u"", u" This serial port already opened!"},
        TextCase{0x0409, 1, u"", u" OK!"}, TextCase{0x0409, 2, u"", u" Error opening serial port!"},
        TextCase{0x0409, 3, u"", u" Cannot setup comm buffer!"},
        TextCase{0x0409, 4, u"", u" Unable to create event!"},
        TextCase{0x0409, 7, u"", u"  Unknown Error 7!"},
        TextCase{0x0409, 255, u"", u"  Unknown Error 255!"},
        TextCase{0x0804, 0, u"", u" 此串口已经打开!"}, TextCase{0x0804, 1, u"", u" OK!"},
        TextCase{0x0804, 2, u"", u" 打开串口出错，此串口不存在或被占用!"},
        TextCase{0x0804, 3, u"", u" 初始化缓冲区出错!"},
        TextCase{0x0804, 4, u"", u" 无法创建事件!"}, TextCase{0x0804, 7, u"", u"  未知错误 7!"},
        // Traditional Chinese and German are not the PRC identifier: English texts.
        TextCase{0x0404, 2, u"", u" Error opening serial port!"},
        TextCase{0x0407, 0, u"", u" This serial port already opened!"},
        TextCase{0x0409, 2, u"COM:", u"COM: Error opening serial port!"}),
    [](const auto& p) {
        return "Language" + test::HexName(p.param.lang) + "Code" + std::to_string(p.param.code) +
               (p.param.prefix.empty() ? "" : "WithPrefix");
    });

#if defined(_WIN32)
// Windows has no group between a user and a COM port: the hints name what can hold a port there.
TEST(CommOpenFailureHint, OnWindowsNameNothingOfLinux) {
    for (PortOpenFailure failure :
         {PortOpenFailure::Busy, PortOpenFailure::NotFound, PortOpenFailure::NotATerminal}) {
        for (std::uint16_t lang : {std::uint16_t{0x0409}, std::uint16_t{0x0804}}) {
            const std::u16string hint = CommOpenFailureHint(lang, failure);
            EXPECT_FALSE(hint.empty());
            EXPECT_EQ(hint.find(u"dialout"), std::u16string::npos);
            EXPECT_EQ(hint.find(u"ModemManager"), std::u16string::npos);
        }
    }
    EXPECT_NE(CommOpenFailureHint(0x0409, PortOpenFailure::NotATerminal).find(u"COM1"),
              std::u16string::npos);
}
#else
TEST(CommOpenFailureHint, PermissionDeniedExplainsTheDialoutGroup) {
    const std::u16string en = CommOpenFailureHint(0x0409, PortOpenFailure::PermissionDenied);
    const std::u16string zh = CommOpenFailureHint(0x0804, PortOpenFailure::PermissionDenied);
    EXPECT_NE(en.find(u"dialout"), std::u16string::npos);
    EXPECT_NE(en.find(u"usermod -aG dialout"), std::u16string::npos);
    EXPECT_NE(zh.find(u"dialout"), std::u16string::npos);
    EXPECT_NE(zh, en);
}
#endif

#if !defined(_WIN32)
// The hint for a port the user may not open, as a user who is not root (nobody, when the test
// runs as root) gets it: the text comes back through a pipe from a child process.
std::string HintAsUnprivileged(std::uint16_t lang, const std::string& path) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(2);
        }
        const std::string hint =
            Utf16ToUtf8(CommOpenFailureHint(lang, PortOpenFailure::PermissionDenied, path));
        const ssize_t written = ::write(fds[1], hint.data(), hint.size());
        ::_exit(written == static_cast<ssize_t>(hint.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string hint;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        hint.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return hint;
}

// A device no group opens (root's, mode 0600): the hint says whose it is instead of the group
// advice, which would not help; a device of a group the user is not in keeps the advice.
TEST(CommOpenFailureHint, ADeviceNoGroupOpensIsNamedWithItsOwnerAndMode) {
    char folder[] = "/tmp/zoptra-hint-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    ASSERT_EQ(::chmod(folder, 0755), 0);
    const std::string device = std::string(folder) + "/ttyUSB9";
    const int fd = ::open(device.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // As root the unprivileged child is another user: 0600 keeps it out. Otherwise the child is
    // the owner itself, whom only 0000 keeps out.
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(device.c_str(), root ? 0600 : 0000), 0);
    const std::string owner = ::getpwuid(::geteuid())->pw_name;

    const std::string en = HintAsUnprivileged(0x0409, device);
    EXPECT_NE(en.find(device + " belongs to " + owner), std::string::npos) << en;
    EXPECT_NE(en.find(root ? "mode -rw-------" : "mode ----------"), std::string::npos) << en;
    EXPECT_EQ(en.find("usermod"), std::string::npos) << en;
    const std::string zh = HintAsUnprivileged(0x0804, device);
    EXPECT_NE(zh.find("\u6240\u6709\u8005"), std::string::npos) << zh;  // 所有者: the owner

    // Read and write for a group this user is not in: joining it is the advice.
    if (root) {
        const group* dialout = ::getgrnam("dialout");
        ASSERT_NE(dialout, nullptr);
        ASSERT_EQ(::chown(device.c_str(), 0, dialout->gr_gid), 0);
        ASSERT_EQ(::chmod(device.c_str(), 0660), 0);
        const std::string join = HintAsUnprivileged(0x0409, device);
        EXPECT_NE(join.find("usermod -aG dialout"), std::string::npos) << join;
    }
    ::unlink(device.c_str());
    ::rmdir(folder);
}
#endif

TEST(CommOpenFailureHint, NothingToAddWhenNothingFailed) {
    EXPECT_TRUE(CommOpenFailureHint(0x0409, PortOpenFailure::None).empty());
    EXPECT_FALSE(CommOpenFailureHint(0x0409, PortOpenFailure::Busy).empty());
}

}  // namespace
}  // namespace zoptra

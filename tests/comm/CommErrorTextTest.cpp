#include <gtest/gtest.h>

#include "comm/Comm.h"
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

TEST(CommOpenFailureHint, NothingToAddWhenNothingFailed) {
    EXPECT_TRUE(CommOpenFailureHint(0x0409, PortOpenFailure::None).empty());
    EXPECT_FALSE(CommOpenFailureHint(0x0409, PortOpenFailure::Busy).empty());
}

}  // namespace
}  // namespace zoptra

#include "core/SystemLanguage.h"

#include <gtest/gtest.h>
#if defined(_WIN32)
#include <windows.h>
#endif

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ScopedEnvironment.h"

namespace zoptra {
namespace {

TEST(SystemLanguageTest, LocaleNamesToIdentifiers) {
    struct Case {
        std::string locale;
        std::uint16_t id;
    };
    const std::vector<Case> cases = {
        {"zh_CN.UTF-8", 0x0804},
        {"zh_CN", 0x0804},
        {"zh_TW.Big5", 0x0404},
        {"zh_HK.UTF-8", 0x0C04},
        {"zh", 0x0804},
        {"en_US.UTF-8", 0x0409},
        {"en_GB", 0x0809},
        {"de_DE.UTF-8", 0x0407},
        {"de_AT@euro", 0x0C07},
        {"de_XX", 0x0407},
        {"fr", 0x040C},
        {"ja_JP.eucJP", 0x0411},
        {"ru_RU.KOI8-R", 0x0419},
        {"C", 0x0409},
        {"POSIX", 0x0409},
        {"C.UTF-8", 0x0409},
        {"", 0x0409},
        {"xx_YY", 0x0409},
        {"ZH_cn.utf8", 0x0804},
        {"zh-TW", 0x0404},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageIdOfLocale(c.locale), c.id) << c.locale;
}

TEST(SystemLanguageTest, AnsiCodePage) {
    EXPECT_EQ(AnsiCodePageOfLanguage(0x0804), 936);
    EXPECT_EQ(AnsiCodePageOfLanguage(0x0404), 1252);
    EXPECT_EQ(AnsiCodePageOfLanguage(0x0409), 1252);
}

#if defined(_WIN32)
// Windows asks the system, not the environment. Under wine the system's language follows the
// locale wine was started in, which the Chinese run of this test sets (tests/core/CMakeLists.txt)
// together with the identifier it expects.
TEST(WindowsLanguage, IsTheSystemsDefaultLanguage) {
    const char* expected = std::getenv("ZOPTRA_TEST_EXPECTED_LANGID");
    if (expected == nullptr)
        GTEST_SKIP() << "run with a system language and ZOPTRA_TEST_EXPECTED_LANGID";
    EXPECT_EQ(SystemLanguageId(), std::strtoul(expected, nullptr, 16));
    EXPECT_EQ(SystemLanguageId(), ::GetSystemDefaultLangID());
}
#else
// Variables of the environment set for one test only.
class LocaleEnvironment : public ScopedEnvironment {};

TEST_F(LocaleEnvironment, FirstNonEmptyOfLcAllLcMessagesLang) {
    Set("LC_ALL", nullptr);
    Set("LC_MESSAGES", nullptr);
    Set("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(SystemLanguageId(), 0x0804);
    EXPECT_EQ(SystemAnsiCodePage(), 936);
    Set("LC_MESSAGES", "de_DE.UTF-8");
    EXPECT_EQ(SystemLanguageId(), 0x0407);
    Set("LC_ALL", "");
    EXPECT_EQ(SystemLanguageId(), 0x0407);
    Set("LC_ALL", "zh_TW.UTF-8");
    EXPECT_EQ(SystemLanguageId(), 0x0404);
    EXPECT_EQ(SystemAnsiCodePage(), 1252);
    Set("LC_ALL", nullptr);
    Set("LC_MESSAGES", nullptr);
    Set("LANG", nullptr);
    EXPECT_EQ(SystemLanguageId(), 0x0409);
}
#endif

}  // namespace
}  // namespace zoptra

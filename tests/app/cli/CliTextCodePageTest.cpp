// "text" and the code page: a warning for each character that becomes "?", and "--codepage auto"
// choosing the first page of the catalogue that holds the whole text.

#include <gtest/gtest.h>

#include <string>

#include "core/CodePage.h"
#include "tests/app/cli/CliTestSupport.h"

namespace zoptra::cli::testing {
namespace {

struct TextCase {
    const char* name;
    std::vector<std::string> args;  // after "text"
    int status;
    const char* errPart;  // empty: stderr stays empty
    const char* outPart;
    const char16_t* shown;  // the text the display shows, in shownPage; null: nothing sent
    int shownPage;
};

class TextCodePage : public ::testing::TestWithParam<TextCase> {
  protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
};

TEST_P(TextCodePage, WarnsOrChoosesBeforeSending) {
    const TextCase& c = GetParam();
    auto display = StartDisplay("TQ410-MK", 9600);
    std::vector<std::string> args = {"-p", display->PortPath(), "-b", "9600", "text"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = RunCliInProcess(args);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (*c.errPart == 0) {
        EXPECT_TRUE(run.err.empty()) << run.err;
    } else {
        EXPECT_TRUE(Contains(run.err, c.errPart)) << run.err;
    }
    EXPECT_TRUE(Contains(run.out, c.outPart)) << run.out;
    ASSERT_TRUE(display->WaitQuiet());
    if (c.shown == nullptr) {
        EXPECT_EQ(display->Counters().bytesIn, 0u);
    } else {
        EXPECT_EQ(display->Screen().text, WideToCodePage(c.shown, c.shownPage).value_or("-"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextCodePage,
    ::testing::Values(
        TextCase{"EveryCharacterFits", {"TOTAL 12.50"}, 0, "", "", u"TOTAL 12.50", 437},
        TextCase{"LostCharactersAreNamed",
                 {"\xCE\xBB\xE2\x82\xAC 5"},
                 0,
                 "zoptra-cli: warning: 2 characters become ? in CP437: \xCE\xBB \xE2\x82\xAC\n",
                 "",
                 u"?? 5",
                 437},
        TextCase{"AutoTakesTheFirstPageThatHoldsAll",
                 {"\xCE\xA9\xCE\xBB", "--codepage", "auto"},
                 0,
                 "",
                 "code page: CP737\n",
                 u"\u03A9\u03BB",
                 737},
        TextCase{"AutoKeepsCp437ForAscii",
                 {"HELLO", "--codepage", "AUTO"},
                 0,
                 "",
                 "code page: CP437\n",
                 u"HELLO",
                 437},
        TextCase{"AutoWithoutAPageSendsNothing",
                 {"\xCE\xBB\xE0\xB8\x81", "--codepage", "auto"},
                 2,
                 "no code page of the catalogue holds the whole text",
                 "",
                 nullptr,
                 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TextCodePage, JsonNamesThePageAndTheLostCharacters) {
    auto display = StartDisplay("TQ410-MK", 9600);
    const CliRun run = RunCliInProcess({"--json", "-p", display->PortPath(), "-b", "9600", "text",
                                        "\xCE\xBB\xE2\x82\xAC", "--codepage", "cp850"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = run.JsonLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front()["type"], "warning");
    EXPECT_EQ(lines.back()["codepage"], "CP850");
    EXPECT_EQ(lines.back()["lost"], nlohmann::json::array({"\xCE\xBB", "\xE2\x82\xAC"}));
}

}  // namespace
}  // namespace zoptra::cli::testing

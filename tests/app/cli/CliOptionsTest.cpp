// The command line: global options before the command, each command's own options and
// argument counts, and the one-line errors of a bad command line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli/CliOptions.h"

namespace zoptra::cli {
namespace {

// Hands argument lists, without the program's name, to ParseCommandLine and checks the
// ParseResult, with no display involved. A refused list must leave the line empty and give a short
// reason in error; an accepted one fills the line with the global settings, the command, its
// positional arguments and its options, which are read through Option. The refusals are rows of
// one table that share a single test body, while the accepted forms have tests of their own. No
// state passes between the tests, so their order does not matter.
struct RefusedCase {
    const char* name;
    std::vector<std::string> args;
    const char* errorPart;  // a piece of the one-line error
};

class RefusedLines : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedLines, GiveAOneLineErrorNamingTheProblem) {
    const ParseResult parsed = ParseCommandLine(GetParam().args);
    ASSERT_FALSE(parsed.line.has_value());
    // Only a piece of the message is compared, so the wording around it may change as long as the
    // problem is still named.
    EXPECT_NE(parsed.error.find(GetParam().errorPart), std::string::npos) << parsed.error;
    // The reason must fit on one line, without even a line end of its own.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
}

// The cases for a wrong value expect that value in the message. 4800 is a number and still
// refused, so being numeric is not enough. Options are checked against the command: --at belongs
// to text but not to clear. A bad global option after the command is refused as it is before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedLines,
    ::testing::Values(
        RefusedCase{"NoCommand", {}, "no command"},
        RefusedCase{"OnlyOptions", {"-p", "/dev/ttyUSB0", "--json"}, "no command"},
        RefusedCase{"UnknownCommand", {"blink"}, "unknown command blink"},
        RefusedCase{"UnknownGlobalOption", {"--fast", "identify"}, "unknown option --fast"},
        RefusedCase{"PortWithoutValue", {"-p"}, "needs a port"},
        RefusedCase{"SpeedNotOfTheDisplay", {"-b", "4800", "identify"}, "4800"},
        RefusedCase{"SpeedNotANumber", {"-b", "fast", "identify"}, "fast"},
        RefusedCase{"OptionOfAnotherCommand", {"clear", "--at", "1,1"}, "takes no option --at"},
        RefusedCase{"TextWithoutText", {"text"}, "wrong number of arguments"},
        RefusedCase{"TwoTexts", {"text", "a", "b"}, "wrong number of arguments"},
        RefusedCase{"DownloadWithoutFile", {"download", "CP850"}, "wrong number of arguments"},
        RefusedCase{"OptionWithoutValue", {"text", "hi", "--codepage"}, "needs a value"},
        RefusedCase{"UnknownOptionAfterCommand", {"identify", "--fast"}, "takes no option --fast"},
        RefusedCase{"PortAfterCommandWithoutValue", {"doctor", "-p"}, "needs a port"},
        RefusedCase{"SpeedAfterCommandNotOfTheDisplay", {"identify", "-b", "4800"}, "4800"},
        RefusedCase{"SwitchWithAValue", {"apply", "--changed-only=yes", "a.ini"}, "takes no value"},
        RefusedCase{"SwitchOfAnotherCommand",
                    {"diff", "--changed-only", "a.ini"},
                    "takes no option --changed-only"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CommandLine, GlobalOptionsBeforeTheCommand) {
    const ParseResult parsed =
        ParseCommandLine({"-p", "/dev/ttyUSB3", "-b", "57600", "--json", "-v", "--yes", "format"});
    ASSERT_TRUE(parsed.line.has_value()) << parsed.error;
    // A reference into parsed, which outlives it here.
    const CommandLine& line = *parsed.line;
    EXPECT_EQ(line.global.port, "/dev/ttyUSB3");
    EXPECT_EQ(line.global.baud, 57600);
    EXPECT_TRUE(line.global.json);
    EXPECT_TRUE(line.global.verbose);
    EXPECT_TRUE(line.global.yes);
    EXPECT_EQ(line.command, "format");
    EXPECT_TRUE(line.positional.empty());
}

// As users type them: the global options after the command, among its arguments and options.
TEST(CommandLine, GlobalOptionsAfterTheCommandToo) {
    // Each row holds the words given and the positional arguments that must remain once the
    // options and their values are taken out.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> positional;
    };
    // The rows differ in order and spelling (-p or --port=, -b or --baud, -y or --yes, -v or
    // --verbose) but mean the same settings, so one set of checks serves them all. In the last row
    // 1,1 is the value of --at, which leaves hi as the only positional argument.
    const Case cases[] = {
        {{"doctor", "-p", "/dev/ttyUSB3", "-b", "57600", "--json", "-v", "--yes"}, {}},
        {{"apply", "--port=/dev/ttyUSB3", "shop.ini", "--baud", "57600", "-y", "--json",
          "--verbose"},
         {"shop.ini"}},
        {{"-p", "/dev/ttyUSB3", "text", "hi", "--json", "-b", "57600", "--at", "1,1", "-v",
          "--yes"},
         {"hi"}},
    };
    for (const Case& c : cases) {
        const ParseResult parsed = ParseCommandLine(c.args);
        ASSERT_TRUE(parsed.line.has_value()) << c.args.front() << ": " << parsed.error;
        const CommandLine& line = *parsed.line;
        EXPECT_EQ(line.global.port, "/dev/ttyUSB3") << c.args.front();
        EXPECT_EQ(line.global.baud, 57600) << c.args.front();
        EXPECT_TRUE(line.global.json && line.global.verbose && line.global.yes) << c.args.front();
        EXPECT_EQ(line.positional, c.positional) << c.args.front();
    }
    // After "--" a dash word is the command's argument, not an option.
    const ParseResult text = ParseCommandLine({"text", "--", "-v"});
    ASSERT_TRUE(text.line.has_value()) << text.error;
    EXPECT_EQ(text.line->positional, std::vector<std::string>{"-v"});
    // The word after the dashes must not count twice, as text and as the verbose switch.
    EXPECT_FALSE(text.line->global.verbose);
}

TEST(CommandLine, DefaultsWhenNoGlobalOptionIsGiven) {
    const ParseResult parsed = ParseCommandLine({"identify"});
    ASSERT_TRUE(parsed.line.has_value());
    EXPECT_TRUE(parsed.line->global.port.empty());
    // A speed not given stays empty instead of becoming some default number, so a caller can tell
    // the two apart.
    EXPECT_FALSE(parsed.line->global.baud.has_value());
    EXPECT_FALSE(parsed.line->global.json);
    EXPECT_FALSE(parsed.line->global.yes);
}

TEST(CommandLine, CommandOptionsInAnyOrderAndBothSpellings) {
    // One option carries its value after an equals sign and the other as the next word, with the
    // text between them. Option then looks both up by name without the dashes.
    const ParseResult parsed =
        ParseCommandLine({"text", "--codepage=CP850", "Hello", "--at", "2,5"});
    ASSERT_TRUE(parsed.line.has_value()) << parsed.error;
    EXPECT_EQ(parsed.line->positional, std::vector<std::string>{"Hello"});
    EXPECT_EQ(parsed.line->Option("codepage"), "CP850");
    EXPECT_EQ(parsed.line->Option("at"), "2,5");
    // An option that was not given yields an empty optional, not an empty text.
    EXPECT_FALSE(parsed.line->Option("align").has_value());
}

// A switch stands alone: the file after it is no value of it.
TEST(CommandLine, ASwitchTakesNoValue) {
    // Both orders are tried because only the first puts a word after the switch that could be
    // mistaken for its value.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"apply", "--changed-only", "shop.ini"}, {"apply", "shop.ini", "--changed-only"}}) {
        const ParseResult parsed = ParseCommandLine(args);
        ASSERT_TRUE(parsed.line) << parsed.error;
        EXPECT_EQ(parsed.line->positional, std::vector<std::string>{"shop.ini"});
        EXPECT_TRUE(parsed.line->Option("changed-only").has_value());
    }
    // Without the switch Option gives nothing, so its presence alone carries the meaning.
    EXPECT_FALSE(ParseCommandLine({"apply", "shop.ini"}).line->Option("changed-only"));
}

TEST(CommandLine, DoubleDashLetsATextBeginWithADash) {
    // The number begins like an option, and the double dash makes it the text to show. The dashes
    // themselves do not appear among the arguments.
    const ParseResult parsed = ParseCommandLine({"text", "--", "-12.50"});
    ASSERT_TRUE(parsed.line.has_value()) << parsed.error;
    EXPECT_EQ(parsed.line->positional, std::vector<std::string>{"-12.50"});
}

TEST(CommandLine, QrTakesAnImageInsteadOfAText) {
    // Both code.png and left are option values, so no positional argument remains, and qr accepts
    // that when an image is given.
    const ParseResult parsed = ParseCommandLine({"qr", "--image", "code.png", "--align", "left"});
    ASSERT_TRUE(parsed.line.has_value()) << parsed.error;
    EXPECT_TRUE(parsed.line->positional.empty());
    EXPECT_EQ(parsed.line->Option("image"), "code.png");
}

TEST(CommandLine, HelpAndVersionNeedNoCommand) {
    struct Case {
        std::vector<std::string> args;
        bool help;
        bool version;
    };
    // An empty list or one with only -p and --json is refused for want of a command; help and
    // version lift that need, also after another global option.
    const Case cases[] = {
        {{"-h"}, true, false},
        {{"--help"}, true, false},
        {{"--version"}, false, true},
        {{"-p", "/dev/ttyUSB0", "--version"}, false, true},
    };
    for (const Case& c : cases) {
        const ParseResult parsed = ParseCommandLine(c.args);
        ASSERT_TRUE(parsed.line.has_value()) << c.args.back() << ": " << parsed.error;
        // Both flags are compared in every row, so asking for help must not set version, nor the
        // other way round.
        EXPECT_EQ(parsed.line->global.help, c.help) << c.args.back();
        EXPECT_EQ(parsed.line->global.version, c.version) << c.args.back();
    }
}

}  // namespace
}  // namespace zoptra::cli

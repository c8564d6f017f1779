// What zoptra-cli writes where: plain lines on stdout, errors on stderr as one line, a box's
// CR LF as line feeds, and in JSON mode one parsable object per line.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/cli/CliReporter.h"

namespace zoptra::cli {
namespace {

struct Streams {
    std::ostringstream out;
    std::ostringstream err;
};

TEST(PlainReporter, BoxesAndLogLinesGoToStdoutErrorsToStderr) {
    Streams s;
    Reporter reporter(s.out, s.err, false, false);
    reporter.Log(u"CP850 [Succeed]", false);
    reporter.Message(u"Download: \r\n\r\nLine1 Setting :", MsgIcon::Warning);
    reporter.Message(u"Serial port disconnected !", MsgIcon::Error);
    reporter.Error(u"first\r\nsecond");
    EXPECT_EQ(s.out.str(), "CP850 [Succeed]\nDownload: \n\nLine1 Setting :\n");
    // An error box is an error line like any other, and no line holds two blanks in a row.
    EXPECT_EQ(s.err.str(), "zoptra-cli: Serial port disconnected !\nzoptra-cli: first second\n");
}

TEST(PlainReporter, AnErrorIsOneLineWithSingleBlanks) {
    Streams s;
    Reporter reporter(s.out, s.err, false, false);
    reporter.Message(u"Download: \r\n\r\nTime Out!", MsgIcon::Error);
    reporter.Error(u"/dev/pts/4:  Error opening serial port! ");
    EXPECT_EQ(
        s.err.str(),
        "zoptra-cli: Download: Time Out!\nzoptra-cli: /dev/pts/4: Error opening serial port!\n");
}

// A stream that takes nothing, as stdout on a full disk.
class RefusingBuffer : public std::streambuf {
  protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(PlainReporter, AFailedWriteIsKeptWithTheStreamItWentTo) {
    struct Case {
        bool json;
        bool outFails;
        const char* failure;
    };
    for (const Case& c : {Case{false, true, "cannot write to standard output"},
                          Case{true, true, "cannot write to standard output"},
                          Case{false, false, "cannot write to standard error"}}) {
        RefusingBuffer refusing;
        std::ostream broken(&refusing);
        std::ostringstream fine;
        Reporter reporter(c.outFails ? broken : fine, c.outFails ? fine : broken, c.json, false);
        EXPECT_EQ(reporter.OutputFailure(), "");
        reporter.Line(u"model: TQ410-MK");
        reporter.Error(u"Check failed !");
        EXPECT_EQ(reporter.OutputFailure().rfind(c.failure, 0), 0u) << reporter.OutputFailure();
    }
}

TEST(PlainReporter, NoProgressBarWithoutATerminal) {
    Streams s;
    Reporter reporter(s.out, s.err, false, false);
    reporter.Progress(u"Download CP850", 5, 10);
    reporter.EndProgress();
    EXPECT_EQ(s.err.str(), "");
    EXPECT_EQ(s.out.str(), "");
}

TEST(PlainReporter, TheBarShowsThePartDoneAndIsClearedBeforeALine) {
    Streams s;
    Reporter reporter(s.out, s.err, false, true);
    reporter.Progress(u"Download CP850", 5, 10);
    reporter.Progress(u"", 5, 10);  // the same again draws nothing more
    reporter.Log(u"CP850 [Succeed]", false);
    EXPECT_EQ(s.err.str(), "\r\033[K[" + std::string(15, '#') + std::string(15, '.') +
                               "] 50% Download CP850\r\033[K");
    EXPECT_EQ(s.out.str(), "CP850 [Succeed]\n");
}

TEST(JsonReporter, OneObjectPerLineWithItsType) {
    Streams s;
    Reporter reporter(s.out, s.err, true, true);
    reporter.Progress(u"Download CP850", 3, 144);
    reporter.Log(u"CP850 [Failed]:CRC check error", true);
    reporter.Message(u"Done! [Succeed 0 / Failed 1]", MsgIcon::Information);
    reporter.Line(u"quote \" and \u00E9");
    reporter.Result({{"exit", 1}, {"failed", 1}});
    EXPECT_EQ(s.err.str(), "");  // no bar in JSON mode
    std::istringstream in(s.out.str());
    std::string line;
    std::vector<nlohmann::json> objects;
    while (std::getline(in, line)) {
        objects.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(objects[0],
              nlohmann::json::parse(
                  R"({"type":"progress","step":"Download CP850","position":3,"maximum":144})"));
    EXPECT_EQ(objects[1]["type"], "log");
    EXPECT_EQ(objects[1]["error"], true);
    EXPECT_EQ(objects[2]["icon"], "information");
    EXPECT_EQ(objects[3]["text"], "quote \" and \xC3\xA9");
    EXPECT_EQ(objects[4], nlohmann::json::parse(R"({"type":"result","exit":1,"failed":1})"));
}

TEST(JsonReporter, AnErrorBoxIsAMessageAndAnError) {
    Streams s;
    Reporter reporter(s.out, s.err, true, false);
    reporter.Message(u"Check failed !", MsgIcon::Error);
    EXPECT_EQ(s.err.str(), "zoptra-cli: Check failed !\n");
    EXPECT_EQ(s.out.str(), R"({"type":"message","text":"Check failed !","icon":"error"})"
                           "\n"
                           R"({"type":"error","text":"Check failed !"})"
                           "\n");
}

TEST(JsonReporter, AnErrorIsOnStderrAndInTheLines) {
    Streams s;
    Reporter reporter(s.out, s.err, true, false);
    reporter.Error("unknown command blink");
    EXPECT_EQ(s.err.str(), "zoptra-cli: unknown command blink\n");
    EXPECT_EQ(nlohmann::json::parse(s.out.str()),
              nlohmann::json::parse(R"({"type":"error","text":"unknown command blink"})"));
}

}  // namespace
}  // namespace zoptra::cli

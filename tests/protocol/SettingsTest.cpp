/*
 * Checks the single-command settings calls and the QR picture sender against a scripted serial
 * line, with time measured on the fixture's clock. The settings calls open the port themselves and
 * leave link.display null when done. Colours and title mode collect an echo over repeated reads,
 * the main text lines command judges a single read, and the plain commands return without waiting
 * for a reply. The QR picture sender works differently: it needs a port opened beforehand, leaves
 * it open and returns a numeric code. Tables of lambdas let one test body serve several commands.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ProtocolFixture.h"
#include "protocol/LcdSettings.h"

namespace zoptra {
namespace {

using namespace test;

// The commands that the display echoes, with their texts.
struct EchoCase {
    const char* name;
    // Wraps one call with its arguments fixed, so the tests differ in nothing but the table row.
    // The string receives the result text, "OK" included.
    std::function<bool(Line&, std::u16string&)> send;
    // Serves as the bytes to send and also as the echo expected back.
    const char* command;
    std::u16string wrong;
    std::u16string timeOut;
};

// The third byte depends on both the call and the area: text colour gives 0B for area 2 and 10 for
// area 4, back colour gives 0F for area 3. The colour follows as red, green, blue, so 0xFF, 0, 0
// ends in FF 00 00.
const std::vector<EchoCase> kEchoCases = {
    {"HeaderTextRed", [](Line& link, auto& e) { return LcdSetTextColor(link, 2, 0xFF, 0, 0, e); },
     "02 07 0B FF 00 00", u"Set TextColor Error!", u"Set TextColor Error : Time out !"},
    {"FooterText", [](Line& link, auto& e) { return LcdSetTextColor(link, 4, 1, 2, 3, e); },
     "02 07 10 01 02 03", u"Set TextColor Error!", u"Set TextColor Error : Time out !"},
    {"MainBack", [](Line& link, auto& e) { return LcdSetBackColor(link, 3, 0x10, 0x20, 0x30, e); },
     "02 07 0F 10 20 30", u"Set BackgroudColor Error!", u"Set BackgroudColor Error : Time out !"},
    {"TitleText", [](Line& link, auto& e) { return LcdSetTitleMode(link, 0x0A, e); }, "02 07 0A",
     u"Set Title mode Error!", u"Set Title mode Error : Time out !"},
    {"TitlePicture", [](Line& link, auto& e) { return LcdSetTitleMode(link, 0x09, e); }, "02 07 09",
     u"Set Title mode Error!", u"Set Title mode Error : Time out !"},
};

class EchoCommands : public ProtocolTest, public ::testing::WithParamInterface<EchoCase> {
  protected:
    std::string Command() const { return Hex(GetParam().command); }
};

TEST_P(EchoCommands, MatchingEchoSucceedsAndBothSidesAreLogged) {
    // The echo is there after 120 ms, but the call still takes 500 ms: the first read comes after
    // a fixed wait, however early the display answers.
    Answer(Command(), {{120ms, Command()}});
    EXPECT_TRUE(GetParam().send(link, err));
    EXPECT_EQ(err, u"OK");
    EXPECT_EQ(line.Writes(), std::vector<std::string>{Command()});
    // The log writes the bytes without spaces, so "02 07 0A" is expected as "02070A".
    std::string hex = GetParam().command;
    std::erase(hex, ' ');
    EXPECT_EQ(log, (std::vector<std::u16string>{Sent(hex), Received(hex)}));
    EXPECT_EQ(link.display, nullptr);
    EXPECT_EQ(Elapsed(), 500ms);
}

TEST_P(EchoCommands, EchoInTwoPiecesIsCollected) {
    // All but the last byte first: the reply is complete only when it is as long as the command.
    const std::string c = Command();
    // The read at 500 ms finds the echo one byte short. The call reads again 100 ms later, gets
    // the last byte and ends at 600 ms.
    Answer(c, {{500ms, c.substr(0, c.size() - 1)}, {600ms, c.substr(c.size() - 1)}});
    EXPECT_TRUE(GetParam().send(link, err));
    EXPECT_EQ(err, u"OK");
    EXPECT_EQ(Elapsed(), 600ms);
}

// A reply that is too long is judged at once as wrong; the surplus byte is not cut off or left for
// later.
TEST_P(EchoCommands, ExtraByteInTheSameReadMakesTheEchoWrong) {
    Answer(Command(), {{100ms, Command() + Hex("00")}});
    EXPECT_FALSE(GetParam().send(link, err));
    EXPECT_EQ(err, GetParam().wrong);
    EXPECT_EQ(link.display, nullptr);
}

TEST_P(EchoCommands, DifferentBytesAreWrong) {
    std::string other = Command();
    // Flipping the lowest bit of the last byte keeps the length right, so the comparison of the
    // contents has to catch it.
    other.back() = static_cast<char>(other.back() ^ 0x01);
    Answer(Command(), {{100ms, other}});
    EXPECT_FALSE(GetParam().send(link, err));
    EXPECT_EQ(err, GetParam().wrong);
}

TEST_P(EchoCommands, NoEchoTimesOutAfter2300MsAndCloses) {
    EXPECT_FALSE(GetParam().send(link, err));
    EXPECT_EQ(err, GetParam().timeOut);
    // The fixed first wait of 500 ms plus 1800 ms of further reads, 2300 ms in total. Silence gets
    // its own text, apart from that of a wrong echo.
    EXPECT_EQ(Elapsed(), 500ms + 1800ms);
    EXPECT_EQ(link.display, nullptr);
}

TEST_P(EchoCommands, EchoAtTheLastReadBeforeTheLimitCounts) {
    // The echo arrives at 2200 ms, one 100 ms step before the 2300 ms limit, and is still
    // accepted.
    Answer(Command(), {{500ms + 1700ms, Command()}});
    EXPECT_TRUE(GetParam().send(link, err));
}

TEST_P(EchoCommands, OpenFailureSendsNothing) {
    line.FailOpens(PortOpenFailure::PermissionDenied, 13);
    EXPECT_FALSE(GetParam().send(link, err));
    EXPECT_EQ(err, u" Error opening serial port!");
    EXPECT_TRUE(line.Writes().empty());
}

INSTANTIATE_TEST_SUITE_P(Echoes, EchoCommands, ::testing::ValuesIn(kEchoCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The two calls know different areas: 7 is refused for text and 1 for background. The refusal
// comes before anything is written, and it uses the same text as a wrong echo.
TEST_F(ProtocolTest, ColourOfAnAreaTheDisplayHasNotIsRefused) {
    EXPECT_FALSE(LcdSetTextColor(link, 7, 1, 2, 3, err));
    EXPECT_EQ(err, u"Set TextColor Error!");
    EXPECT_FALSE(LcdSetBackColor(link, 1, 1, 2, 3, err));
    EXPECT_EQ(err, u"Set BackgroudColor Error!");
    EXPECT_TRUE(line.Writes().empty());
    EXPECT_EQ(link.display, nullptr);
}

// This command looks at the line once, 500 ms after sending, and does not collect pieces as the
// echo commands above do.
class MainTextLines : public ProtocolTest {};

TEST_F(MainTextLines, EchoInTheOneReadSucceeds) {
    Answer(Hex("02 07 14 02"), {{200ms, Hex("02 07 14 02")}});
    EXPECT_TRUE(LcdSetMainTextLines(link, 2, err));
    EXPECT_EQ(err, u"OK");
    EXPECT_EQ(log, (std::vector<std::u16string>{Sent("02071402"), Received("02071402")}));
    EXPECT_EQ(link.display, nullptr);
}

TEST_F(MainTextLines, PartOfTheEchoInTheOneReadFails) {
    // Two bytes are there at the 500 ms read and the other two come at 550 ms. The call has
    // already failed by then; the echo commands would have read again.
    Answer(Hex("02 07 14 01"), {{200ms, Hex("02 07")}, {550ms, Hex("14 01")}});
    EXPECT_FALSE(LcdSetMainTextLines(link, 1, err));
    EXPECT_EQ(err, u"Set Main Text Lines Error!");
    EXPECT_EQ(Elapsed(), 500ms);
}

TEST_F(MainTextLines, NoReplyFails) {
    EXPECT_FALSE(LcdSetMainTextLines(link, 1, err));
    // Silence has no time-out text here: a missing, partial or overlong reply gives the same
    // error.
    EXPECT_EQ(err, u"Set Main Text Lines Error!");
    EXPECT_EQ(link.display, nullptr);
}

TEST_F(MainTextLines, LongerReplyFails) {
    Answer(Hex("02 07 14 01"), {{200ms, Hex("02 07 14 01 01")}});
    EXPECT_FALSE(LcdSetMainTextLines(link, 1, err));
    EXPECT_EQ(err, u"Set Main Text Lines Error!");
}

// The commands without a reply.
struct PlainCase {
    const char* name;
    std::function<bool(Line&, std::u16string&)> send;
    // Spaced hex text, compared with the written bytes after Spaced() has formatted them the same
    // way.
    const char* bytes;
};

class PlainCommands : public ProtocolTest, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(PlainCommands, SendTheirBytesOnceAndClose) {
    EXPECT_TRUE(GetParam().send(link, err));
    EXPECT_EQ(err, u"OK");
    ASSERT_EQ(line.Writes().size(), 1u);
    EXPECT_EQ(Spaced(line.Writes()[0]), GetParam().bytes);
    EXPECT_EQ(link.display, nullptr);
    // Unlike the echo commands, these leave no trace in the log, and the zero elapsed time shows
    // that they do not wait at all.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Elapsed(), 0ns);
}

TEST_P(PlainCommands, ReportAVanishedPort) {
    line.OnWrite(nullptr);
    // The port is opened before the hang-up so that the failure meets the write and not the
    // opening. That is why the text speaks of a lost connection, and the port must be closed
    // afterwards all the same.
    OpenPort();
    line.HangUp();
    EXPECT_FALSE(GetParam().send(link, err));
    EXPECT_EQ(err, u"Serial port disconnected !");
    EXPECT_EQ(link.display, nullptr);
}

TEST_P(PlainCommands, OpenFailureSendsNothing) {
    // An empty port name fails before an open is even attempted, hence the open count of 0.
    link.settings.port.clear();
    EXPECT_FALSE(GetParam().send(link, err));
    EXPECT_EQ(err, u" Error opening serial port!");
    EXPECT_EQ(line.OpenCount(), 0);
}

// The rows pin down how values are encoded. Seconds travel as one binary byte, 120 as 78, but
// command set 12 travels as the digits 31 32 and baud index 4 as 34. The play selection 0x0201
// goes high byte first. QR and welcome texts end in a 00 byte, the main text does not, and its
// byte 80 passes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    NoReply, PlainCommands,
    ::testing::Values(
        PlainCase{"ShowPicture", [](Line& link, auto& e) { return LcdShowPicture(link, 3, e); },
                  "02 07 1A 03"},
        PlainCase{"MainText", [](Line& link, auto& e) { return LcdSetMainText(link, "A\x80", e); },
                  "02 07 18 41 80"},
        PlainCase{"PlaySelection",
                  [](Line& link, auto& e) { return LcdSetPlaySelection(link, 0x0201, e); },
                  "02 07 28 02 01"},
        PlainCase{"Standby", [](Line& link, auto& e) { return LcdSetStandbySeconds(link, 120, e); },
                  "02 07 1C 78"},
        PlainCase{"StandbyOff",
                  [](Line& link, auto& e) { return LcdSetStandbySeconds(link, 0, e); },
                  "02 07 1C 00"},
        PlainCase{"Interval", [](Line& link, auto& e) { return LcdSetIntervalSeconds(link, 5, e); },
                  "02 07 1B 05"},
        PlainCase{"QrEmpty", [](Line& link, auto& e) { return LcdShowQrCode(link, 2, 0, "", e); },
                  "02 07 1D 02 00 00"},
        PlainCase{"QrAt", [](Line& link, auto& e) { return LcdShowQrCodeAt(link, 1, 4, "ab", e); },
                  "02 07 1E 01 04 61 62 00"},
        PlainCase{"Format", [](Line& link, auto& e) { return LcdFormatStorage(link, e); },
                  "02 07 05 00"},
        PlainCase{"CommandSet12",
                  [](Line& link, auto& e) { return LcdSetCommandMode(link, 12, e); },
                  "02 43 31 32"},
        PlainCase{"Baud4", [](Line& link, auto& e) { return LcdSetBaudRate(link, 4, e); },
                  "02 42 34"},
        PlainCase{"Welcome1",
                  [](Line& link, auto& e) { return LcdSetWelcomeLine1(link, "Hi ", e); },
                  "02 07 16 06 48 69 20 00"},
        PlainCase{"Welcome2", [](Line& link, auto& e) { return LcdSetWelcomeLine2(link, "", e); },
                  "02 07 16 07 00"},
        PlainCase{"Scroll", [](Line& link, auto& e) { return LcdSetWelcomeScroll(link, 0x03, e); },
                  "02 07 16 09 03"}),
    [](const auto& param) { return std::string(param.param.name); });

// These two indexes are sent as decimal digits, so a minus sign would otherwise end up in the
// command.
TEST_F(ProtocolTest, NegativeIndexIsNotSent) {
    EXPECT_FALSE(LcdSetCommandMode(link, -1, err));
    EXPECT_FALSE(LcdSetBaudRate(link, -1, err));
    EXPECT_TRUE(line.Writes().empty());
}

// Sending a QR picture: the port is the caller's, the bitmap comes from the loader.
class QrPicture : public ProtocolTest {
  protected:
    void SetUp() override {
        ProtocolTest::SetUp();
        // Tests run as parallel processes: each takes a file of its own.
        picture = std::filesystem::temp_directory_path() /
                  ("zoptra-qr-test-" + std::to_string(::getpid()) + ".png");
        // The content is no real image. It does not matter, because BitmapOf supplies the pixels;
        // the file just has to exist.
        std::ofstream(picture) << "picture";
    }
    void TearDown() override {
        std::filesystem::remove(picture);
        ProtocolTest::TearDown();
    }
    // Stands in for the image loader: it notes the name and size it was asked for and returns the
    // given number of 5A bytes. The lambda keeps a pointer to the fixture, so it must not outlive
    // the test.
    MonoBitmapLoader BitmapOf(std::size_t size) {
        return [this, size](const std::u16string& name, int w, int h) {
            askedFor = name;
            askedSize = {w, h};
            return std::string(size, '\x5A');
        };
    }
    std::u16string Picture() const { return picture.u16string(); }

    std::filesystem::path picture;
    std::u16string askedFor;
    std::pair<int, int> askedSize{};
};

TEST_F(QrPicture, StartPiecesOf256AndEnd) {
    OpenPort();
    // 192 x 192 pixels at one bit each are 36864 bits or 4608 bytes, which makes exactly 18 pieces
    // of 256. With the start and end commands that gives 20 writes.
    EXPECT_EQ(LcdSendQrPicture(link, Picture(), 2, 0, BitmapOf(4608)), 0);
    const auto writes = line.Writes();
    ASSERT_EQ(writes.size(), 1u + 18u + 1u);
    EXPECT_EQ(Spaced(writes.front()), "02 07 19 02 00");
    for (std::size_t k = 1; k <= 18; ++k)
        EXPECT_EQ(writes[k], std::string(256, '\x5A'));
    EXPECT_EQ(Spaced(writes.back()), "02 07 19 00");
    EXPECT_EQ(askedFor, Picture());
    EXPECT_EQ(askedSize, (std::pair<int, int>{192, 192}));
    // The waits come to 1300 ms, although no reply is scripted.
    EXPECT_EQ(Elapsed(), 100ms + 100ms + 100ms + 1000ms);
    EXPECT_NE(link.display, nullptr);  // neither opens nor closes
}

TEST_F(QrPicture, LastPieceIsShorter) {
    OpenPort();
    EXPECT_EQ(LcdSendQrPicture(link, Picture(), 1, 7, BitmapOf(600)), 0);
    const auto writes = line.Writes();
    // 600 bytes split into 256, 256 and 88. The last piece goes out at its own length without
    // padding, and start and end make it five writes.
    ASSERT_EQ(writes.size(), 5u);
    EXPECT_EQ(Spaced(writes[0]), "02 07 19 01 07");
    EXPECT_EQ(writes[1].size(), 256u);
    EXPECT_EQ(writes[2].size(), 256u);
    EXPECT_EQ(writes[3].size(), 88u);
}

// The order of the calls matters: the first two run with the port still closed. A missing file
// gives 0x15 even then, so the file is checked before the port. No bitmap, whether from an empty
// result, a null loader or an exception, gives 0x13. In none of these cases is the start command
// sent.
TEST_F(QrPicture, ResultCodes) {
    EXPECT_EQ(LcdSendQrPicture(link, u"/nonexistent/qr.png", 1, 0, BitmapOf(10)), 0x15);
    EXPECT_EQ(LcdSendQrPicture(link, Picture(), 1, 0, BitmapOf(10)), 0x0D);  // port closed
    OpenPort();
    EXPECT_EQ(LcdSendQrPicture(link, Picture(), 1, 0, BitmapOf(0)), 0x13);
    EXPECT_EQ(LcdSendQrPicture(link, Picture(), 1, 0, nullptr), 0x13);
    EXPECT_EQ(LcdSendQrPicture(link, Picture(), 1, 0,
                               [](const std::u16string&, int, int) -> std::string {
                                   // The exception must not leave the sender; it is turned into
                                   // the same code as an empty bitmap.
                                   throw std::runtime_error("bad");
                               }),
              0x13);
    EXPECT_TRUE(line.Writes().empty());
}

TEST_F(QrPicture, FailedStartWriteGives0x10) {
    OpenPort();
    // Hanging up after the open makes the start command the first write to fail.
    line.HangUp();
    EXPECT_EQ(LcdSendQrPicture(link, Picture(), 1, 0, BitmapOf(300)), 0x10);
}

TEST_F(QrPicture, FailedEndWriteGives0x12) {
    OpenPort();
    int writes = 0;
    // 300 bytes make two pieces, 256 and 44, so the third write is the last piece after the start
    // command. The line drops once that write is through, which leaves the end command as the one
    // that fails.
    line.OnWrite([&](FakeSerialLine& l, std::string_view) {
        if (++writes == 3)
            l.HangUp();  // the line goes after the last piece
    });
    EXPECT_EQ(LcdSendQrPicture(link, Picture(), 1, 0, BitmapOf(300)), 0x12);
}

}  // namespace
}  // namespace zoptra

// The commands of the display test tab, the picture tab's "show" and the buttons below the
// tabs: each one exchange, at the speed the display answered at.

#include <algorithm>
#include <cstdio>

#include "app/cli/CliInterrupt.h"
#include "app/cli/CliPicture.h"
#include "app/cli/CliSession.h"
#include "comm/Comm.h"
#include "comm/PortList.h"
#include "comm/Vfd.h"
#include "core/Catalogues.h"
#include "core/CodePage.h"
#include "core/CodePageCoverage.h"
#include "core/SystemLanguage.h"
#include "core/Utf.h"
#include "imaging/PictureBytes.h"
#include "protocol/CharacterRanges.h"
#include "protocol/DisplayModels.h"
#include "protocol/LcdConnect.h"
#include "protocol/LcdPort.h"
#include "protocol/LcdQrPicture.h"
#include "protocol/LcdSettings.h"
#include "protocol/LcdTransfer.h"
#include "resources/AsciiCase.h"

namespace zoptra::cli {

namespace {

constexpr int kTestTextLimit = 20;  // the test text box takes 20 characters
constexpr std::uint8_t kClearFormFeed = 0;

// Turns the outcome of one exchange into the exit status. errText comes by reference and is read
// only when ok is false, so a caller may put the exchange call and errText in one argument list
// and the text that call left is still the one reported.
int Done(Session& s, bool ok, const std::u16string& errText) {
    if (!ok) {
        return s.Fail(kExitFailed, errText);
    }
    return kExitDone;
}

// The index is not checked: model must be the row of a display that was found. A negative one, as
// FindDevice gives on failure, would become a huge index.
std::string ModelName(int model) {
    return std::string(DisplayModels[static_cast<std::size_t>(model)]);
}

bool IsControlCharacter(char16_t c) {
    return c < 0x20 || c == 0x7F;
}

// A test text from the command line, at most 20 characters and none a control character: the
// display takes control bytes as commands (02 07 15 27 27 restores its factory settings), so a
// text must never carry one past the questions the destructive commands ask.
std::optional<std::u16string> TestText(Session& s, const std::string& utf8) {
    std::u16string text = Utf8ToUtf16(utf8);
    // size() counts UTF-16 units, so a character that needs a surrogate pair takes two of the 20.
    if (text.size() > kTestTextLimit) {
        s.Fail(kExitUsage, "the text has more than 20 characters: " + utf8);
        return std::nullopt;
    }
    const auto control = std::find_if(text.begin(), text.end(), IsControlCharacter);
    if (control != text.end()) {
        char code[8];
        // A control character is at most 0x7F, so four characters and the end mark fit into code.
        // A tab after "AB" is told as 0x09 at position 3, counted from 1.
        std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(*control));
        s.Fail(kExitUsage, "the text holds the control character " + std::string(code) +
                               " at position " + std::to_string(control - text.begin() + 1) +
                               "; nothing was sent");
        return std::nullopt;
    }
    return text;
}

std::string CodePageNames() {
    std::string names;
    for (const TCodePages& page : CodePages) {
        names += " " + Utf16ToUtf8(page.DisplayName);
    }
    return names;
}

// Gives the row in CodePages, not the code-page number. Letter case does not matter, and the first
// row that matches wins.
std::optional<int> CodePageRow(const std::string& name) {
    for (std::size_t row = 0; row < CodePages.size(); ++row) {
        if (CompareIgnoringCase(Utf16ToUtf8(CodePages[row].DisplayName), name) == 0) {
            return static_cast<int>(row);
        }
    }
    return std::nullopt;
}

// "0x20-0x3F" (or "0x20~0x3F"): the first code of one of the seven ranges.
std::optional<int> RangeStart(const std::string& text) {
    // sscanf matches the literal characters of its format by exact case, so the text is raised to
    // upper case to meet the 0X there.
    const std::string upper = AsciiUpper(text);
    unsigned first = 0;
    unsigned last = 0;
    char sep = 0;
    int used = 0;
    // %n stores how many characters were read and is not counted in the result, hence 3 for a full
    // match. Comparing it with the length refuses trailing text: "0x20-0x3F1" is read up to 9
    // characters but is 10 long.
    if (std::sscanf(upper.c_str(), "0X%2X%c0X%2X%n", &first, &sep, &last, &used) != 3 ||
        static_cast<std::size_t>(used) != upper.size() || (sep != '-' && sep != '~')) {
        return std::nullopt;
    }
    // The start must be a multiple of 0x20 and the end must close its 32 codes: 0x40-0x5F passes,
    // 0x30-0x4F fails on its start and 0x40-0x7F on its end. A start of 0 is refused because those
    // are control codes.
    if (first < 0x20 || first % 0x20 != 0 || last != first + 0x1F) {
        return std::nullopt;
    }
    return static_cast<int>(first);
}

std::optional<int> AlignmentOf(const std::string& name) {
    const std::string upper = AsciiUpper(name);
    if (upper == "LEFT") {
        return 1;
    }
    if (upper == "CENTER" || upper == "CENTRE") {
        return 2;
    }
    if (upper == "RIGHT") {
        return 3;
    }
    return std::nullopt;
}

}  // namespace

// Reads a plain decimal number within low and high, both included. Signs, spaces and empty text
// are refused, leading zeros are not. The limit of nine digits keeps std::stoi from throwing:
// 999999999 still fits a 32-bit int.
std::optional<int> NumberIn(const std::string& text, int low, int high) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int value = std::stoi(text);
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

int PrepareNothing(Session&) {
    return kExitDone;
}

int RunIdentify(Session& s) {
    const std::string name = ModelName(s.model);
    s.result["model"] = name;
    s.result["model_row"] = s.model;
    s.result["baud"] = s.baud;
    // Set to null first, so that the member is present even when no version is read below. Neither
    // a missing nor an outdated version changes the exit status.
    s.result["firmware"] = nullptr;
    LineConnectCommands onLine(s.link);
    const std::optional<std::uint32_t> version = LcdConnectFollowUp(s.model, onLine, [&] {
        s.reporter.Message(ConnectedText(s.model), MsgIcon::Information);
        s.reporter.Line("model: " + name);
        s.reporter.Line("speed: " + std::to_string(s.baud));
    });
    if (version) {
        s.reporter.Line("firmware: V" + std::to_string(*version));
        s.result["firmware"] = *version;
        if (FirmwareIsOutdated(*version)) {
            s.reporter.Message(std::u16string(kFirmwareOutdatedText), MsgIcon::Warning);
        }
    }
    return kExitDone;
}

namespace {

// The code-page row of --codepage: a catalogue name, "auto" for the first row that holds the
// whole text, CP437 (row 0) without the option. Empty after a failure it reported.
std::optional<int> TextCodePageRow(Session& s, const std::u16string& text) {
    const auto name = s.line.Option("codepage");
    // Three ways to a row: no option gives row 0, "auto" searches by content, and a name is looked
    // up. Only "auto" makes sure that the row holds the whole text; for the others PrepareText
    // warns of what gets lost.
    if (!name) {
        return 0;
    }
    if (CompareIgnoringCase(*name, "auto") == 0) {
        const std::vector<int> rows = CodePageRowsHolding(text);
        if (rows.empty()) {
            s.Fail(kExitUsage, u"no code page of the catalogue holds the whole text " + text);
            return std::nullopt;
        }
        s.reporter.Line(
            u"code page: " +
            std::u16string(CodePages[static_cast<std::size_t>(rows.front())].DisplayName));
        return rows.front();
    }
    const auto row = CodePageRow(*name);
    // An unknown name is reported here, and the empty row is then returned below as the sign of
    // failure.
    if (!row) {
        s.Fail(kExitUsage, "unknown code page " + *name + " (one of" + CodePageNames() + ")");
    }
    return row;
}

// The characters of the text that the display will show as "?", told before anything is sent.
void WarnOfLostCharacters(Session& s, const std::u16string& text, int codePageRow) {
    const TCodePages& page = CodePages[static_cast<std::size_t>(codePageRow)];
    const Result<std::u16string> lost = CharactersNotInCodePage(text, page.CodePageName);
    // A failed check is passed over in silence: this function only warns, and PrepareText converts
    // the same text with the same code page next and reports an error of its own.
    if (!lost || lost->empty()) {
        return;
    }
    s.reporter.Warning(CharactersBecomeText(CharacterCount(*lost)) + u" in " +
                       std::u16string(page.DisplayName) + u": " + CharacterList(*lost));
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const std::u16string_view character : CharactersOf(*lost)) {
        list.push_back(Utf16ToUtf8(character));
    }
    s.result["lost"] = list;
}

}  // namespace

// Checks the whole command line and leaves the encoded bytes and the optional position in the
// plan; RunText only sends them. positional[0] is read unchecked, so the parsed line must hold a
// text.
int PrepareText(Session& s) {
    if (const auto at = s.line.Option("at")) {
        const std::size_t comma = at->find(',');
        const auto row = NumberIn(at->substr(0, comma), 1, 4);
        // Without a comma, comma + 1 would wrap to 0 and the row would be read again as the
        // column, so that case gives no column. "2,5" gives row 2 and column 5; in "2,5,1" the
        // column part is "5,1" and is refused.
        const auto column =
            comma == std::string::npos ? std::nullopt : NumberIn(at->substr(comma + 1), 1, 20);
        if (!row || !column) {
            return s.Fail(kExitUsage,
                          "--at wants ROW,COLUMN with a row of 1 to 4 and a column "
                          "of 1 to 20, not " +
                              *at);
        }
        s.plan.textRow = *row;
        s.plan.textColumn = *column;
    }
    const auto text = TestText(s, s.line.positional[0]);
    // TestText has already reported the reason, so only the status is passed on; a second Fail
    // would report the error twice.
    if (!text) {
        return kExitUsage;
    }
    const std::optional<int> codePageRow = TextCodePageRow(s, *text);
    if (!codePageRow) {
        return kExitUsage;
    }
    s.result["codepage"] =
        Utf16ToUtf8(CodePages[static_cast<std::size_t>(*codePageRow)].DisplayName);
    WarnOfLostCharacters(s, *text, *codePageRow);
    const int codePage = CodePages[static_cast<std::size_t>(*codePageRow)].CodePageName;
    const Result<std::string> bytes = WideToCodePage(*text, codePage);
    if (!bytes) {
        return s.Fail(kExitUsage, bytes.error());
    }
    s.plan.bytes = *bytes;
    return kExitDone;
}

int RunText(Session& s) {
    std::u16string errText;
    const bool ok =
        s.plan.textRow > 0
            ? VfdSendTextAt(s.link, static_cast<std::uint8_t>(s.plan.textRow),
                            static_cast<std::uint8_t>(s.plan.textColumn), s.plan.bytes, errText)
            : VfdSendText(s.link, s.plan.bytes, errText);
    return Done(s, ok, errText);
}

int RunClear(Session& s) {
    std::u16string errText;
    return Done(s, VfdClearDisplay(s.link, kClearFormFeed, errText), errText);
}

int RunRestart(Session& s) {
    std::u16string errText;
    return Done(s, VfdRestart(s.link, errText), errText);
}

// Asks nothing and sends at once: a question to the operator has to be settled before this call.
// The same holds for RunFormat.
int RunFactoryReset(Session& s) {
    std::u16string errText;
    return Done(s, VfdFactoryReset(s.link, errText), errText);
}

int RunFormat(Session& s) {
    std::u16string errText;
    return Done(s, LcdFormatStorage(s.link, errText), errText);
}

int PrepareBrightness(Session& s) {
    // The argument is the level, not the percentage: 3 stands for 60 %, and "60" is refused.
    const auto level = NumberIn(s.line.positional[0], 1, 4);
    if (!level) {
        return s.Fail(kExitUsage, "brightness LEVEL is 1 to 4 (20, 40, 60, 100 %), not " +
                                      s.line.positional[0]);
    }
    s.plan.brightness = *level;
    return kExitDone;
}

int RunBrightness(Session& s) {
    std::u16string errText;
    return Done(s, VfdSetBrightness(s.link, static_cast<std::uint8_t>(s.plan.brightness), errText),
                errText);
}

int PrepareShowPicture(Session& s) {
    const auto number = NumberIn(s.line.positional[0], 1, 10);
    if (!number) {
        return s.Fail(kExitUsage,
                      "show-picture N is a stored picture 1 to 10, not " + s.line.positional[0]);
    }
    s.plan.pictureNo = *number;
    return kExitDone;
}

int RunShowPicture(Session& s) {
    std::u16string errText;
    return Done(s, LcdShowPicture(s.link, static_cast<std::uint8_t>(s.plan.pictureNo), errText),
                errText);
}

int PrepareCharsetTest(Session& s) {
    const auto first = RangeStart(s.line.positional[0]);
    if (!first) {
        return s.Fail(kExitUsage,
                      "charset-test RANGE is one of 0x20-0x3F 0x40-0x5F 0x60-0x7F "
                      "0x80-0x9F 0xA0-0xBF 0xC0-0xDF 0xE0-0xFF, not " +
                          s.line.positional[0]);
    }
    // These are the display's own character codes, so they take no code-page conversion and
    // RunCharsetTest sends them raw.
    s.plan.bytes = CharacterRangeBytes(*first);
    return kExitDone;
}

int RunCharsetTest(Session& s) {
    std::u16string errText;
    return Done(s, VfdSendRaw(s.link, s.plan.bytes, errText), errText);
}

// Accepts two forms that exclude each other: --image FILE, or a TEXT with an optional --picture. A
// file name in the plan marks the first form, and RunQr chooses its path by it. Whether the model
// can do either is not known here.
int PrepareQr(Session& s) {
    if (const auto align = s.line.Option("align")) {
        const auto alignment = AlignmentOf(*align);
        if (!alignment) {
            return s.Fail(kExitUsage, "--align is left, center or right, not " + *align);
        }
        s.plan.alignment = *alignment;
    }
    const auto image = s.line.Option("image");
    const auto picture = s.line.Option("picture");
    if (image) {
        if (!s.line.positional.empty() || picture) {
            return s.Fail(kExitUsage, "qr --image FILE takes no text and no --picture");
        }
        // Loaded only to refuse an unusable file early. The pixels are dropped and the plan keeps
        // the path, from which SendQrPicture has the picture read again, so the file must still be
        // there then.
        const Result<Pixels> loaded = LoadPicture(*image);
        if (!loaded) {
            return s.Fail(kExitUsage, loaded.error());
        }
        s.plan.file = *image;
        return kExitDone;
    }
    if (s.line.positional.empty()) {
        return s.Fail(kExitUsage, "qr needs a TEXT or --image FILE");
    }
    if (picture) {
        const auto number = NumberIn(*picture, 1, 10);
        if (!number) {
            return s.Fail(kExitUsage, "--picture is a stored picture 1 to 10, not " + *picture);
        }
        s.plan.pictureNo = *number;
    }
    const auto text = TestText(s, s.line.positional[0]);
    if (!text) {
        return kExitUsage;
    }
    // The code page follows the language of the link's settings, not --codepage as in PrepareText,
    // and no warning of lost characters is given.
    const Result<std::string> bytes =
        WideToCodePage(*text, AnsiCodePageOfLanguage(s.link.settings.language));
    if (!bytes) {
        return s.Fail(kExitUsage, bytes.error());
    }
    s.plan.bytes = *bytes;
    return kExitDone;
}

namespace {

int SendQrPicture(Session& s) {
    // The flow switches the line to 115200 and back by itself: a signal meanwhile lets it end
    // first, so that the display is left at its own speed.
    InterruptWatch interrupt([](int) {}, s.link.settings.baudRate,
                             s.io.stderrIsTerminal && !s.reporter.Json());
    std::u16string openText;
    const std::optional<int> code = LcdShowQrPicture(
        s.link, Utf8ToUtf16(s.plan.file), s.plan.alignment,
        [](const std::u16string& file, int width, int height) {
            return PictureToMonoBitmap(file, width, height);
        },
        openText);
    interrupt.Poll();
    // The signal is judged before the code: a run that was interrupted is reported as such and
    // fails, even when the flow reached its end.
    if (interrupt.Signal() != 0) {
        s.result["interrupted"] = SignalName(interrupt.Signal());
        return s.Fail(kExitFailed, std::string("interrupted by ") + SignalName(interrupt.Signal()));
    }
    // No code at all means that the flow did not get as far as a result; openText then holds the
    // reason. A code is put into the result before it is judged, so a failed run shows it too.
    if (!code) {
        return s.Fail(kExitNoDisplay, openText);
    }
    s.result["code"] = *code;
    if (*code != kQrDone) {
        return s.Fail(kExitFailed, QrPictureErrorText(*code));
    }
    return kExitDone;
}

}  // namespace

// The model is known only once a display has answered, so the form of the command is matched with
// it here and not in PrepareQr. A mismatch is a usage error that names the other form, and it
// returns before any QR exchange.
int RunQr(Session& s) {
    const bool drawsQr = ModelDrawsQrOverPicture(s.model);
    const std::string name = ModelName(s.model);
    std::u16string errText;
    if (!s.plan.file.empty()) {
        if (drawsQr) {
            return s.Fail(kExitUsage, name + " draws QR codes itself: use qr TEXT");
        }
        return SendQrPicture(s);
    }
    if (!drawsQr) {
        return s.Fail(kExitUsage, name + " draws no QR codes: use qr --image FILE");
    }
    const auto alignment = static_cast<std::uint8_t>(s.plan.alignment);
    const bool ok =
        s.plan.pictureNo > 0
            ? LcdShowQrCodeAt(s.link, alignment, static_cast<std::uint8_t>(s.plan.pictureNo),
                              s.plan.bytes, errText)
            : LcdShowQrCode(s.link, alignment, 0, s.plan.bytes, errText);
    return Done(s, ok, errText);
}

}  // namespace zoptra::cli

#pragma once
// One run of a command: what the command line asked, what was found on the line, and the
// object that ends a JSON run. Internal to zoptra-cli.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "imaging/Pixels.h"

#include "app/cli/CliHost.h"
#include "app/cli/CliInterrupt.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliReporter.h"
#include "app/cli/CliRun.h"
#include "comm/Line.h"
#include "core/DisplayInfo.h"
#include "core/Result.h"
#include "engine/AllDownload.h"
#include "protocol/LcdConnect.h"

namespace zoptra::cli {

// What a command needs from the line before it runs.
enum class Needs {
    Nothing,  // "ports", "doctor": no display first
    Speed,    // a display answering at some speed; -b alone is enough
    Model,    // the model too; with -b one identify at that speed
};

// The inputs a command checked before anything was sent.
struct Plan {
    std::string bytes;  // a text, a character range or a QR text, ready for the display
    int textRow = 0;    // where a text goes (0: at the cursor)
    int textColumn = 0;
    int brightness = 0;  // level 1 to 8
    int pictureNo = 0;   // a picture stored on the display (0 under a QR code: none)
    int slot = 0;        // a picture slot, 73 to 86
    int itemRow = 0;     // a row of the download item table
    int exchanges = 0;   // identify exchanges of a line check
    int alignment = 2;
    std::string file;  // a settings, item, picture or output file
    Pixels picture;
    TDisplayInfo settings;
};

struct Session {
    Session(const CommandLine& l, Reporter& r, CliIo& i) : line(l), reporter(r), io(i), host(r) {}

    const CommandLine& line;
    Reporter& reporter;
    CliIo& io;
    CliHost host;
    // The line to the display: the run's port, speed and language and its handles, closed when
    // the run ends.
    zoptra::Line link;
    Plan plan;
    std::u16string port;
    int baud = 0;
    int model = -1;
    nlohmann::ordered_json result = nlohmann::ordered_json::object();
    // The run's watch of SIGINT, SIGTERM and SIGHUP while it talks to the display; null before.
    InterruptWatch* interrupt = nullptr;

    // The first signal since the watch began, 0 when none: a command of several exchanges asks
    // between two of them and sends nothing more once there is one.
    int Signalled();
    // Ends the run as broken off by that signal: status 1, "interrupted by SIGNAL" and what
    // went in (after a colon, when given).
    int EndInterrupted(std::string_view whatWentIn = {});

    // Reports the error line and gives the exit status.
    int Fail(int status, std::u16string_view text);
    int Fail(int status, std::string_view utf8);
};

// Each command in two steps: checking its inputs (kExitDone or kExitUsage, nothing sent) and
// running it once the line is known.
struct CommandSteps {
    Needs needs;
    int (*prepare)(Session&);
    int (*run)(Session&);
    const char16_t* question;  // asked before anything is sent; null: none
};

const CommandSteps* StepsOf(const std::string& command);

// The port to use and the display on it (CliConnect.cpp).
int ChoosePort(Session& s);
// The sweep over speeds on the run's port. A display that answered with a name outside the family
// at one speed is reported so ("Unknown model ! (a display answered at 38400 baud)"), not by the
// silence of the speeds tried after it.
SweepResult SweepForDisplay(Line& link, const std::vector<std::int32_t>& speeds);
// The sweep; when it finds no display, otherwise (if given) may still find one.
int FindDisplay(Session& s, bool (*otherwise)(Session&) = nullptr);
// The failure of a sweep that found no display: its last text and the advice after it.
int NoDisplayFound(Session& s, const SweepResult& found);
int CheckPortUsable(Session& s);
// The speeds to try on port: only -b when it is given, else the baud list with the speed that
// answered last time first.
std::vector<std::int32_t> SpeedsToTry(const GlobalOptions& global, const std::u16string& port);

// Commands (CliDisplayCommands.cpp, CliJobCommands.cpp, CliSettingsCommands.cpp, CliDiff.cpp,
// CliLineCheck.cpp).
int PrepareNothing(Session& s);
int RunPorts(Session& s);
int RunDoctor(Session& s);
int RunIdentify(Session& s);
int PrepareText(Session& s);
int RunText(Session& s);
int RunClear(Session& s);
int RunRestart(Session& s);
int RunFactoryReset(Session& s);
int RunFormat(Session& s);
int PrepareBrightness(Session& s);
int RunBrightness(Session& s);
int PrepareShowPicture(Session& s);
int RunShowPicture(Session& s);
int PrepareCharsetTest(Session& s);
int RunCharsetTest(Session& s);
int PrepareQr(Session& s);
int RunQr(Session& s);
int PrepareGetSettings(Session& s);
int RunGetSettings(Session& s);
int PrepareApply(Session& s);
int RunApply(Session& s);
int PrepareJob(Session& s);  // the key file of the transfer jobs
int PrepareDiff(Session& s);
int RunDiff(Session& s);
int PrepareLineCheck(Session& s);
int RunLineCheck(Session& s);

// The settings file named first on the command line, read over the defaults as Load Settings
// reads it (CliSettingsCommands.cpp); a file that is missing or does not parse is kExitUsage.
int ReadSettingsFile(Session& s, TDisplayInfo& settings);
// What apply sends of a record: the fourteen All Download commands, and with all the rest
// (main text, picture show, command set, baud rate last).
std::vector<AllDownloadCommand> ApplyCommands(const TDisplayInfo& settings, bool all);
// The display's settings as it reports them (CliDiff.cpp), and the members its answer held; a
// display that gives none fails with its text. ReadDisplaySettings reports that as
// kExitNoDisplay.
Result<TDisplayInfo> QueryDisplaySettings(Line& link, std::vector<std::string_view>* membersRead);
int ReadDisplaySettings(Session& s, TDisplayInfo& settings);
int RunDownloadFonts(Session& s);
int PrepareDownload(Session& s);
int RunDownload(Session& s);
int PrepareDownloadPicture(Session& s);
int RunDownloadPicture(Session& s);
int RunUpdateFirmware(Session& s);

// Parses a whole decimal number in [low, high].
std::optional<int> NumberIn(const std::string& text, int low, int high);

}  // namespace zoptra::cli

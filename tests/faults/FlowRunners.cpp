/*
 * Drives one operation of the tool at a time against a simulated display and condenses the result
 * into an Outcome. RunFlow sets up a manual clock, the simulated line, a key file and a log sink,
 * then hands the Line to one Run function. The command flows call the protocol functions directly,
 * while downloads and firmware updates go through an Engine and a HeadlessHost on the event loop.
 * Where a flow leaves something in the display, the simulator's own state is compared with what
 * was sent, so success does not rest on the tool's word alone.
 */
#include "tests/faults/FlowRunners.h"
#include "tests/faults/HeadlessHost.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "comm/Comm.h"
#include "comm/Line.h"
#include "core/Catalogues.h"
#include "core/Log.h"
#include "core/SettingsJson.h"
#include "engine/Engine.h"
#include "protocol/Lcd.h"
#include "protocol/LcdConnect.h"
#include "tests/core/TempDir.h"
#include "tools/vdisplay/VirtualDisplay.h"

namespace zoptra::faults {
namespace {

using namespace std::chrono_literals;

const char* const kPort = "/dev/ttyZSIM0";
constexpr int kCp850Row = 5;  // item "CP850": flash address 00032000, file 850_80x40.bin
constexpr unsigned kDisplayBaud = 38400;

// Created on the first call and shared by every flow in the process, so a later flow that writes
// the same name replaces the earlier file.
std::filesystem::path TestFolder() {
    static const testing_support::TempDir folder("zoptra-faults");
    return folder.path();
}

std::string WriteFile(const std::string& name, const std::string& bytes) {
    const auto file = TestFolder() / name;
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // caller gets the path.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
}

// A generator with a fixed seed, so the same size gives the same bytes on every run. With a 32-bit
// unsigned, the first step wraps to 3429651764; shifted by 16 that is 52332, whose low byte 0x6C
// becomes the first character.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    unsigned v = 7;
    for (char& c : bytes) {
        v = v * 1103515245u + 12345u;
        c = static_cast<char>(v >> 16);
    }
    return bytes;
}

// DisplayFor uses the row to pick the simulated model and RunJob passes the same row to the
// engine, so both sides agree. MakeFile and FirmwareFile share row 5 and differ in the firmware
// version the display starts with.
int ModelRowOf(Flow flow) {
    switch (flow) {
        case Flow::BlockDownload:
            return 1;
        case Flow::MakeFile:
            return 5;
        case Flow::Firmware:
            return 2;
        case Flow::FirmwareFile:
            return 5;
        case Flow::QrPicture:
            return 0;
        default:
            return 5;
    }
}

// Connect's own exchanges, with the text of every speed kept.
class RecordedConnect : public ConnectCommands {
  public:
    explicit RecordedConnect(Line& link) : onLine_(link) {}
    int FindDevice(std::u16string& errText) override {
        const int model = onLine_.FindDevice(errText);
        // Copied after each call, whether or not a display answered, because the result of the
        // sweep carries just one text.
        attempts.push_back(errText);
        return model;
    }
    std::uint32_t GetFirmwareVersion() override { return onLine_.GetFirmwareVersion(); }
    bool ClearDisplay(std::u16string& errText) override { return onLine_.ClearDisplay(errText); }
    std::u16string OpenFailureHint() override { return onLine_.OpenFailureHint(); }
    std::vector<std::u16string> attempts;

  private:
    LineConnectCommands onLine_;
};

Outcome RunSweep(Line& link, const SimulatedLine& line) {
    Outcome out;
    RecordedConnect connect(link);
    const SweepResult found = LcdSweepSpeeds(link.settings, ConnectSpeeds(), connect);
    out.attempts = connect.attempts;
    out.modelRow = found.model;
    out.ok = found.Found();
    out.text = found.errText;
    if (out.ok) {
        // An empty version compares unequal to any number, so displayStoredItem stays false when
        // none was read.
        const std::optional<std::uint32_t> version = LcdConnectFollowUp(found.model, connect);
        out.text = ConnectedText(found.model);
        // A model that stores files by name reports its version after Connect.
        out.displayStoredItem = version == line.FirmwareVersion();
    }
    return out;
}

Outcome RunSettingEcho(Line& link) {
    Outcome out;
    out.ok = LcdSetTextColor(link, kAreaHeader, 0x12, 0x34, 0x56, out.text);
    return out;
}

Outcome RunReadBack(Line& link, const SimulatedLine& line) {
    Outcome out;
    TDisplayInfo record = FactoryDisplaySettings();
    record.main_str = "typed in the form, not in the display";
    const TDisplayInfo before = record;
    std::u16string json;
    LcdGetConfiguration(link, out.text, json);
    // Any other text means no usable answer: the JSON is not parsed and the record keeps its
    // typed-in value.
    if (out.text == u"OK") {
        const SettingsReadResult read = ReadSettingsJson(json, record);
        out.ok = read.ok();
        if (!read.ok())
            out.text = read.errText;
    }
    out.recordChanged = !(record == before);
    // The expected record starts from the same values as the tested one, so members the display's
    // answer does not mention cannot make the two differ.
    TDisplayInfo displays = before;
    (void)ReadSettingsJson(SettingsBytesToText(ConfigurationAnswer(line.Settings())), displays);
    out.recordIsDisplays = record == displays;
    return out;
}

Outcome RunAuthentication(Line& link) {
    Outcome out;
    out.ok = LcdCheckDevice(link, out.text);
    return out;
}

Outcome RunQrPicture(Line& link, SimulatedLine& line, const FlowSetup& setup) {
    Outcome out;
    const std::string file = WriteFile("qr.png", "not read: the loader makes the bitmap");
    // One bit per pixel: 192 * 192 / 8 = 4608 bytes.
    const std::string bitmap = Pattern(192 * 192 / 8);
    std::u16string err;
    if (LcdOpen(link, err) != kLcdOpened) {
        out.text = err;
        return out;
    }
    (void)LcdSetLinkSpeed(link, 115200, err);
    // The display is told the new speed while both ends still use the old one; the tool's port
    // follows after the pause. The other order would send the command at a speed the display is
    // not using.
    SleepFor(500ms);
    CommSetBaudRate(link.display, 115200);
    SleepFor(100ms);
    // Set after the speed change, so the count starts with the picture and not with the commands
    // before it.
    if (setup.cutAfterBytes)
        line.CutAfterWrittenBytes(*setup.cutAfterBytes);
    const std::u16string name(file.begin(), file.end());
    // The loader hands out the bitmap for a 192 x 192 request and an empty string for any other
    // size, so a wrong size cannot pass as a stored picture.
    out.qrCode = LcdSendQrPicture(link, name, 2, 0, [&](const std::u16string&, int w, int h) {
        return w == 192 && h == 192 ? bitmap : std::string();
    });
    (void)LcdSetLinkSpeed(link, link.settings.baudRate, err);
    CommSetBaudRate(link.display, link.settings.baudRate);
    SleepFor(300ms);
    LcdClose(link);
    out.ok = out.qrCode == 0;
    // A nonzero code is appended in decimal, so 3 gives "Error：3". The digits are ASCII, which
    // makes widening them one by one correct.
    out.text = out.ok ? u"OK" : u"Error：" + [&] {
        const std::string digits = std::to_string(out.qrCode);
        return std::u16string(digits.begin(), digits.end());
    }();
    out.displayStoredItem = line.Screen().qrBitmap == bitmap;
    return out;
}

Outcome RunJob(Line& link, Flow flow, const FlowSetup& setup, const SimulatedLine& line) {
    EnsureApplication();
    Outcome out;
    HeadlessHost host;
    const std::string item = Pattern(5000);
    host.chosenFile = WriteFile("cp850.bin", item);
    Engine engine(host, link);
    engine.SetWatchdogInterval(setup.watchdog);
    const int row = ModelRowOf(flow);
    const bool firmware = flow == Flow::Firmware || flow == Flow::FirmwareFile;
    const bool running =
        firmware ? engine.StartFirmwareUpdate(row) : engine.StartSingleDownload(row, kCp850Row);
    // A job that was refused at the start never reports an end, so waiting for it would use up the
    // whole guard time.
    if (running)
        (void)RunUntilJobEnds(host);
    // Counts every reported end, while job keeps the first, so a job that ends twice shows up as
    // 2.
    out.jobsFinished = static_cast<int>(host.results.size());
    if (!host.results.empty())
        out.job = host.results.front();
    out.text = host.boxes.empty() ? u"" : host.boxes.back();
    out.enabledStates = host.enabled_;
    out.logLines = host.log;
    // The test of out.job comes first because the optional is empty when no job ended.
    out.ok =
        out.job && out.job->end == JobEnd::Done && out.job->failed == 0 && out.job->succeeded == 1;
    if (flow == Flow::BlockDownload) {
        const auto flash = line.Flash();
        const auto it = flash.find(0x00032000);
        out.displayStoredItem = it != flash.end() && it->second == item;
    } else if (flow == Flow::MakeFile) {
        const auto files = line.Files();
        const auto it = files.find("850_80x40.bin");
        out.displayStoredItem = it != files.end() && it->second == item;
    } else if (flow == Flow::FirmwareFile) {
        const auto files = line.Files();
        const auto it = files.find("firmware.bin");
        // The content is not at hand here, so the stored file is recognised by its length and its
        // first eight bytes.
        out.displayStoredItem = it != files.end() && it->second.size() == 266752 &&
                                it->second.compare(0, 8, "ZPTRAFW1") == 0;
    } else {
        // DisplayFor starts this display at version 12, so reading 14 shows that the update took
        // effect.
        out.displayStoredItem = line.FirmwareVersion() == 14;
    }
    return out;
}

}  // namespace

const char* FlowName(Flow flow) {
    switch (flow) {
        case Flow::Sweep:
            return "Sweep";
        case Flow::SettingEcho:
            return "SettingEcho";
        case Flow::ReadBack:
            return "ReadBack";
        case Flow::Authentication:
            return "Authentication";
        case Flow::BlockDownload:
            return "BlockDownload";
        case Flow::MakeFile:
            return "MakeFile";
        case Flow::Firmware:
            return "Firmware";
        case Flow::FirmwareFile:
            return "FirmwareFile";
        case Flow::QrPicture:
            return "QrPicture";
    }
    return "?";
}

DisplaySimulatorOptions DisplayFor(Flow flow, const DisplayFaults& faults) {
    DisplaySimulatorOptions options;
    options.modelName = std::string(kVirtualModelNames[static_cast<std::size_t>(ModelRowOf(flow))]);
    // The firmware flows start below 14 to leave room for an update; the other flows start at 14.
    options.firmwareVersion = flow == Flow::Firmware ? 12 : flow == Flow::FirmwareFile ? 13 : 14;
    options.baud = kDisplayBaud;
    options.keys = GenerateDisplayKeys();
    options.faults = faults;
    return options;
}

Outcome RunFlow(Flow flow, const FlowSetup& setup) {
    ManualClock clock;
    ScopedClock useClock(clock);
    SimulatedLine line(kPort, DisplayFor(flow, setup.faults));
    std::string error;
    const auto keyFile = TestFolder() / "display-keys.conf";
    if (!WriteDisplayKeyFile(keyFile, line.Keys(), &error)) {
        Outcome failed;
        failed.text = u"key file not written";
        return failed;
    }
    ::setenv("ZOPTRA_KEY_FILE", keyFile.c_str(), 1);
    Line link({u"/dev/ttyZSIM0", static_cast<std::int32_t>(kDisplayBaud), 0x0409});
    // Declared before the sink, whose callback refers to it, so it is destroyed after the sink.
    std::vector<std::u16string> protocolLog;
    ScopedLogSink sink([&](std::u16string_view l) { protocolLog.emplace_back(l); });

    const Clock::time_point start = clock.Now();
    Outcome out;
    switch (flow) {
        case Flow::Sweep:
            // Differs from the display's 38400, so the sweep has to move away from the configured
            // speed to find it.
            link.settings.baudRate = 9600;
            out = RunSweep(link, line);
            break;
        case Flow::SettingEcho:
            out = RunSettingEcho(link);
            break;
        case Flow::ReadBack:
            out = RunReadBack(link, line);
            break;
        case Flow::Authentication:
            out = RunAuthentication(link);
            break;
        case Flow::QrPicture:
            out = RunQrPicture(link, line, setup);
            break;
        case Flow::BlockDownload:
        case Flow::MakeFile:
        case Flow::Firmware:
        case Flow::FirmwareFile:
            out = RunJob(link, flow, setup, line);
            break;
    }
    out.elapsed = clock.Now() - start;
    out.protocolLog = std::move(protocolLog);
    out.keys = line.Keys();
    // What the line looks like once the flow is over.
    out.portOpenAfterwards = link.display != nullptr;
    // Checks the tool's handle and the simulated line separately; the suffix also makes a
    // comparison with the exact expected text fail.
    if (link.display != nullptr || line.IsOpen())
        out.text += u" [port left open]";
    return out;
}

}  // namespace zoptra::faults

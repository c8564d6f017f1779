#pragma once
// Test doubles of the engine's two seams: a host that records what the engine shows, and a
// scripted line that plays the display's side of the three transfer flows in memory.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "engine/DisplayLine.h"
#include "engine/EngineHost.h"
#include "engine/Watchdog.h"

namespace zoptra::testing {

// A watchdog that runs out only when the test says so.
class ManualWatchdog : public WatchdogTimer {
  public:
    void SetExpired(std::function<void()> expired) override { expired_ = std::move(expired); }
    void Start(std::chrono::milliseconds interval) override {
        armed = true;
        lastInterval = interval;
        ++starts;
    }
    void Stop() override { armed = false; }
    // Runs the watchdog out as its timer would; false (and nothing happens) when not armed.
    bool Fire() {
        if (!armed) {
            return false;
        }
        armed = false;
        expired_();
        return true;
    }

    bool armed = false;
    int starts = 0;
    std::chrono::milliseconds lastInterval{0};

  private:
    std::function<void()> expired_;
};

struct LogLine {
    std::u16string text;
    bool isError = false;
    bool operator==(const LogLine&) const = default;
};

struct Box {
    std::u16string text;
    MsgIcon icon = MsgIcon::Information;
    bool operator==(const Box&) const = default;
};

class RecordingHost : public EngineHost {
  public:
    void BeginProgress(const std::u16string& stepText, int maximum, ProgressKind kind) override;
    void EndProgress() override { ++endProgressCalls; }
    void StepProgress(int position, int itemPos) override;
    void ShowItemProgress(const std::u16string& stepText, const std::u16string& dataText,
                          int itemPos) override;
    void SetProgressMax(int maximum, int itemPos) override;
    void StopProgressClock() override { ++clockStops; }
    void ShowLogOnRichEdit(const std::u16string& text, bool isError) override {
        log.push_back({text, isError});
    }
    MsgAnswer ShowMsg(const std::u16string& text, MsgIcon icon) override;
    void SetWindowEnabled(bool enabled) override { enabledStates.push_back(enabled); }
    std::optional<Pixels> SlotPicture(int slot) override;
    std::string ChosenFile() override { return chosenFile; }
    void JobFinished(const JobResult& result) override { results.push_back(result); }

    bool Finished() const { return !results.empty(); }
    // The texts of the log, in order.
    std::vector<std::u16string> LogTexts() const;

    // What the engine reads.
    MsgAnswer answer = MsgAnswer::Yes;
    std::string chosenFile;
    std::map<int, Pixels> pictures;

    // What the engine did.
    std::vector<LogLine> log;
    std::vector<Box> boxes;
    std::vector<bool> enabledStates;
    std::vector<ProgressKind> beginKinds;
    std::vector<std::pair<int, int>> maxima;  // maximum, item position
    std::vector<std::pair<int, int>> steps;   // position, item position
    std::vector<std::pair<std::u16string, std::u16string>> itemTexts;
    std::vector<int> slotsAsked;
    std::vector<JobResult> results;
    int endProgressCalls = 0;
    int clockStops = 0;
};

// The display's side, in memory. Block requests go out as "ACT=0,L=000," + block number, the
// end of an item as "ACT=9,L=000,", two bytes, the CRC of what was stored. Stored items are
// kept by flash address (block flows) or file name (make-file flow).
class ScriptedLine : public DisplayLine {
  public:
    // Set up by the test before the job.
    Status checkResult = Status::Ok();
    std::u16string keyFileWarning;  // what the authentication reports about the key file
    std::u16string lineNote;        // what the line says about itself while open (latency timer)
    Status openResult = Status::Ok();
    std::vector<Status> waitDeviceResults;  // taken in turn; Ok once used up
    std::vector<Status> settingResults;     // taken in turn; Ok once used up
    Status startDownloadResult = Status::Ok();
    Status makeFileResult = Status::Ok();
    Status upgradeReadyResult = Status::Ok();
    std::uint32_t firmwareVersion = 14;
    std::int32_t operatorBaud = 9600;
    int stopAfterBlock = -1;    // asks for nothing more after this block of an item
    int hangUpAfterBlock = -1;  // the line hangs up after this block (or file piece)
    int hangUpAtSetUp = -1;     // the line hangs up while this item's set-up (0: the first) waits
    std::set<std::string> wrongCrcFor;  // addresses (hex) or file names whose end CRC is off
    bool noCrcReport = false;
    bool reportOnLastPiece = false;   // the report starts to arrive as soon as the file is in
    std::string junkBetweenFrames;    // sent before every request after the first
    bool requestTwiceAtOnce = false;  // sends block b and b + 1 in one chunk when it can

    // What happened.
    std::vector<std::string> Events() const;
    std::map<std::string, std::string> stored;  // address or file name -> bytes as received
    std::vector<SettingCommand> settings;       // every setting command, in order
    std::vector<std::uint32_t> requestedBlocks;
    std::vector<std::string> answeredBlocks;  // the block of each answer, before its padding
    std::vector<std::string> writes;
    std::vector<std::size_t> pieceSizes;
    std::string announcement;
    bool open = false;
    // ActiveClock() readings of the first raw piece and of the CRC report of the last file.
    Clock::time_point firstPieceAt{};
    std::vector<Clock::time_point> displaySpeedAt;  // of each display speed command
    Clock::time_point reportAt{};

    // DisplayLine
    Status CheckDevice() override;
    std::u16string KeyFileWarning() override { return keyFileWarning; }
    std::u16string LineNote() override { return open ? lineNote : u""; }
    bool IsOpen() override { return open; }
    Status Open() override;
    Status WaitDevice(bool keepOpen) override;
    void Close() override;
    std::int32_t OperatorBaudRate() override { return operatorBaud; }
    void SetDisplayLinkSpeed(std::int32_t baudRate) override;
    void SetPortBaudRate(std::int32_t baudRate) override;
    Status StartDownload(std::string_view addressHex, std::string_view sizeHex) override;
    Status MakeFile(std::string_view fileName, std::string_view sizeDecimal,
                    std::string_view crcDecimal) override;
    Status WaitUpgradeReady() override;
    void RestartDisplay() override { Event("restart"); }
    std::uint32_t FirmwareVersion() override { return firmwareVersion; }
    Status SendSetting(const SettingCommand& command) override;
    void SendBlock(std::string_view blockField, std::string_view block) override;
    Status Write(std::string_view bytes) override;
    Status WaitCrcReport(std::string_view expectedDecimal) override;
    PortWaitResult WaitReadable(std::chrono::nanoseconds timeout) override;
    bool ReadWaiting(std::string& chunk) override;
    bool IsHungUp() override;

    // Puts bytes on the line towards the engine.
    void Send(const std::string& bytes);
    void HangUp();

  private:
    void Event(std::string text);
    void RequestOrEnd(std::uint32_t nextBlock);

    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::string incoming_;
    bool hungUp_ = false;
    std::vector<std::string> events_;

    // The item in flight.
    std::string key_;
    std::uint32_t size_ = 0;
    std::string received_;
    bool makingFile_ = false;
    int piecesTaken_ = 0;
    int setUps_ = 0;
    std::uint32_t nextToRequest_ = 0;
};

// A 16-byte block request as the display sends it.
std::string RequestFrame(std::uint32_t block);

}  // namespace zoptra::testing

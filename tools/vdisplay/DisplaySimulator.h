#pragma once
// One customer display as a pure state machine: the bytes the tool sends go in, the bytes the
// display answers come out. No I/O, no clock, no threads: VirtualDisplay puts it on a
// pseudo-terminal; tests and fuzzers drive it directly.
//
// The simulator reads the wire bytes itself (it does not use protocol/): it is the other end
// of the line and must notice the tool's mistakes.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DisplayInfo.h"
#include "core/KeyFile.h"
#include "tools/vdisplay/DisplayFaults.h"

namespace zoptra {

// The seven names a display of the family identifies itself with, in the tool's row order.
inline constexpr std::array<std::string_view, 7> kVirtualModelNames{
    "TQ410--MKA", "TQ410--MKB", "TQ410-MKC", "TQ410-MKD", "TQ630--MK", "TQ410-MK", "TQ630-MK"};

// Row 0..6 of a model name, or -1.
int VirtualModelRow(std::string_view name);
// Rows 3, 5 and 6 store items as named files; the others by flash address.
bool ModelStoresFiles(int row);
// The firmware family of a model name: its first seven characters once every "-" is removed
// ("TQ410--MKA" -> "TQ410MK").
std::string ModelFamily(std::string_view name);

// The settings the display starts with when none are given: the built-in default settings.
TDisplayInfo FactoryDisplaySettings();

// The configuration answer: the 21-member JSON text of the settings followed by one 00 byte.
std::string ConfigurationAnswer(const TDisplayInfo& settings);

// The line speed of a Baud_Rate code (0 = 9600 ... 4 = 115200); 0 for an unknown code.
unsigned BaudOfCode(int code);
// The Baud_Rate code of a line speed, or -1.
int CodeOfBaud(unsigned baud);

// Something the display puts on the line, in order. `delay` is the pause before these bytes,
// counted from the previous emission of the same answer (the first: from the moment the input
// that caused it was taken in). `closeLine` set: the display drops the line (a hang-up) after
// the bytes.
struct DisplayEmission {
    std::string bytes;
    std::chrono::milliseconds delay{0};
    bool closeLine = false;
};

// What the display shows, as far as the tool can change it.
struct DisplayScreen {
    std::string text;      // the direct text since the last clear or cursor move
    int cursorColumn = 1;  // from the last 1F 24 x y
    int cursorRow = 1;
    int brightness = 0;    // last 1F 58 level, 1..4; 0 = never set
    int pictureShown = 0;  // picture number of the last 02 07 1A n; 0 = none
    bool qrShown = false;
    int qrAlignment = 0;   // 1 left, 2 centre, 3 right
    int qrPicture = 0;     // picture under the QR code (02 07 1E); 0 = none
    std::string qrText;    // text of a QR code the display draws itself
    std::string qrBitmap;  // 192 x 192 one-bit bitmap sent by the tool, when one was
    int restarts = 0;      // restart and factory-reset commands taken
    int clears = 0;        // clear commands (0C, 18) taken
};

// Where a transfer stands.
enum class TransferPhase {
    Idle,             // commands
    AwaitingStart,    // set-up echoed, waiting for 02 07 27 27 27
    ReceivingBlocks,  // asking for blocks in ACT frames
    ReceivingFile,    // make-file accepted, taking raw pieces
    ReceivingQr,      // taking the QR bitmap
    UpgradeReady,     // answered the wake-up, waiting for the announcement
    Stopped,          // a fault ended the transfer: it asks for nothing more
    LineClosed,       // a fault dropped the line
};

struct DisplaySimulatorOptions {
    std::string modelName = "TQ410-MK";  // any of kVirtualModelNames (others are answered too)
    unsigned firmwareVersion = 14;
    unsigned baud = 9600;                  // its own line speed at start (one of the five)
    DisplayKeys keys;                      // challenge_key, answer_key and iv (16 bytes each)
    std::optional<TDisplayInfo> settings;  // none: FactoryDisplaySettings() with Baud_Rate of baud
    DisplayFaults faults;
    // Called with one line for each message taken in outside a block transfer (its first
    // bytes in hex and its length) and for each item stored: the display's own log of what
    // reached it. Empty: no log.
    std::function<void(const std::string&)> journal;
};

// A counter of what the display has taken in, for tests that wait for the display.
struct DisplayCounters {
    std::uint64_t bytesIn = 0;
    std::uint64_t commands = 0;        // complete messages understood
    std::uint64_t dropped = 0;         // bytes skipped as not understood
    std::uint64_t blocksReceived = 0;  // good block frames and raw pieces of 256 bytes
    std::uint64_t itemsStored = 0;     // items written to flash or files
    std::uint64_t badFrames = 0;       // block frames with a wrong CRC, length or block number
};

class DisplaySimulator {
  public:
    explicit DisplaySimulator(DisplaySimulatorOptions options);
    ~DisplaySimulator();
    DisplaySimulator(const DisplaySimulator&) = delete;
    DisplaySimulator& operator=(const DisplaySimulator&) = delete;

    // Takes bytes received at the display's own speed; returns what it answers, in order.
    std::vector<DisplayEmission> Feed(std::string_view bytes);

    // The line has been quiet for `quiet`. Messages without an end mark (the main text, the
    // command-set digits) end at a short pause; a raw transfer that stalls is given up after a
    // long one.
    std::vector<DisplayEmission> LineQuiet(std::chrono::milliseconds quiet);

    // The pause after which a message without an end mark is taken as complete.
    static constexpr std::chrono::milliseconds kMessageGap{20};
    // The pause after which a stalled raw transfer is given up.
    static constexpr std::chrono::milliseconds kTransferGiveUp{3000};

    const std::string& ModelName() const;
    int ModelRow() const;  // -1 for a name outside the family
    unsigned FirmwareVersion() const;
    unsigned LineBaud() const;  // the speed it listens and answers at now
    const TDisplayInfo& Settings() const;
    const DisplayKeys& Keys() const;
    const DisplayScreen& Screen() const;
    TransferPhase Phase() const;
    const DisplayCounters& Counters() const;
    // True while a message without an end mark waits for the line to go quiet.
    bool WaitsForGap() const;
    const DisplayFaults& Faults() const;
    void SetFaults(DisplayFaults faults);

    // Items stored by flash address (fixed-address models) and by file name (file models).
    const std::map<std::uint32_t, std::string>& Flash() const;
    const std::map<std::string, std::string>& Files() const;

    // The bytes of picture n (1..10, 0 for the start logo) if one is stored, else empty.
    std::string StoredPicture(int number) const;
    // The panel size: 480 x 272 for rows 0 and 1, 800 x 480 otherwise.
    int PanelWidth() const;
    int PanelHeight() const;

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace zoptra

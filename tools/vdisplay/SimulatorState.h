#pragma once
// The inside of DisplaySimulator, shared by its command, transfer and answer parts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/vdisplay/DisplaySimulator.h"

namespace zoptra {

// How far the parser got with the bytes at the head of the input.
enum class Step {
    NeedMore,  // a message has begun; wait for more bytes
    NeedGap,   // a message without an end mark; it ends when the line goes quiet
    Done,      // a message was taken (its length is in `used`)
    Drop,      // the first byte is not understood; skip it
    Switch,    // the phase changed; look at the same bytes again
};

struct Transfer {
    bool toFile = false;
    bool firmware = false;
    std::uint32_t address = 0;
    std::uint32_t size = 0;
    std::string fileName;
    std::string data;
    std::uint32_t nextBlock = 0;
    std::uint64_t blocksCounted = 0;
    bool muted = false;  // a fault stopped it: take the rest, answer nothing
};

struct DisplaySimulator::State {
    explicit State(DisplaySimulatorOptions options);

    // Wire limits of the display.
    static constexpr std::size_t kBlockSize = 256;
    static constexpr std::size_t kMaxTextMessage = 512;  // a 00-terminated message
    static constexpr std::size_t kMaxMainText = 256;     // the main text, no end mark
    static constexpr std::size_t kQrBitmapSize = 192 * 192 / 8;
    static constexpr std::uint32_t kFlashSize = 0x01000000;  // 16 MB
    static constexpr std::size_t kMaxScreenText = 200;

    DisplaySimulatorOptions options;
    std::string modelName;  // as it identifies itself
    int row = -1;
    unsigned version = 0;
    unsigned lineBaud = 9600;
    TDisplayInfo settings;
    TDisplayInfo factory;
    DisplayKeys keys;
    DisplayScreen screen;
    TransferPhase phase = TransferPhase::Idle;
    DisplayCounters counters;
    DisplayFaults faults;
    std::map<std::uint32_t, std::string> flash;
    std::map<std::string, std::string> files;

    std::string input;  // received bytes not yet taken
    bool waitsForGap = false;
    int qrStartAlignment = 0;
    Transfer transfer;
    std::vector<DisplayEmission> out;

    // The input loop: takes whatever complete messages the input holds.
    void Run(bool atGap);

    // One line of the display's log, when it keeps one.
    void Journal(const std::string& line) const;
    void JournalMessage(std::string_view message) const;

    // Answers, with the answer faults applied.
    void Answer(const std::string& bytes);
    void Echo(std::string_view command);
    void HangUp();

    // Commands (DisplayCommands.cpp). `used` receives the length of a taken message.
    Step Command(bool atGap, std::size_t& used);
    Step Command0207(bool atGap, std::size_t& used);
    void Restart();

    // Transfers (DisplayTransfers.cpp).
    Step TransferSetUp(std::size_t& used);
    Step MakeFile(std::size_t& used);
    void WakeUp();
    Step AwaitingStartStep(std::size_t& used);
    Step UpgradeReadyStep(std::size_t& used);
    Step BlockStep(std::size_t& used);
    void TakeFileBytes();
    void TakeQrBytes();
    void GiveUpTransfer();
    bool FixedAddressModel() const;
    bool FileModel() const;
    bool FirmwareFlowModel() const;

  private:
    void RequestBlock(std::uint32_t block);
    void BlockTaken(std::uint64_t block);
    void FinishBlocks();
    void FinishFile();
    void Store(const std::string& data);
    void CheckFirmware(const std::string& data);
};

// Big-endian 32-bit number of four bytes.
std::uint32_t ReadBe32(std::string_view four);
std::string Be32(std::uint32_t value);

}  // namespace zoptra

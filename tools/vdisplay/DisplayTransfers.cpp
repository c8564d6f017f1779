// The display's side of the three transfer flows: block requests after a set-up, raw pieces
// after a make-file command, and the firmware wake-up with its announcement.

#include <charconv>

#include "core/Crc16.h"
#include "resources/FirmwareImage.h"
#include "tools/vdisplay/SimulatorState.h"

namespace zoptra {

namespace {

constexpr std::string_view kStartDownload = "\x02\x07\x27\x27\x27";
constexpr std::string_view kBlockHead = "ACT=0,L=100,";
constexpr std::string_view kAnnouncementHead = "ACT=1,L=002,";
constexpr std::size_t kBlockFrame = 274;
constexpr std::size_t kAnnouncementFrame = 20;
constexpr std::size_t kMaxMakeFileLine = 300;

// How far `in` agrees with the start of `head`: true while every byte present matches.
bool MatchesHead(std::string_view in, std::string_view head) {
    const std::size_t n = std::min(in.size(), head.size());
    return in.substr(0, n) == head.substr(0, n);
}

bool ParseDecimal(std::string_view text, std::uint32_t limit, std::uint32_t& value) {
    if (text.empty() || text.size() > 9) {
        return false;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value <= limit;
}

}  // namespace

bool DisplaySimulator::State::FileModel() const {
    return row < 0 || ModelStoresFiles(row);
}
bool DisplaySimulator::State::FixedAddressModel() const {
    return row < 0 || !ModelStoresFiles(row);
}
bool DisplaySimulator::State::FirmwareFlowModel() const {
    return row < 0 || row == 2;
}

Step DisplaySimulator::State::TransferSetUp(std::size_t& used) {
    if (input.size() < 10) {
        return Step::NeedMore;
    }
    used = 10;
    const std::string_view in = input;
    const std::uint32_t address = ReadBe32(in.substr(2, 4));
    const std::uint32_t size = ReadBe32(in.substr(6, 4));
    // A model that stores files, or an item outside the flash, gets no echo.
    if (!FixedAddressModel() || address >= kFlashSize || size > kFlashSize - address) {
        ++counters.badFrames;
        return Step::Done;
    }
    transfer = Transfer();
    transfer.address = address;
    transfer.size = size;
    phase = TransferPhase::AwaitingStart;
    Echo(in.substr(0, 10));
    return Step::Done;
}

Step DisplaySimulator::State::AwaitingStartStep(std::size_t& used) {
    if (!MatchesHead(input, kStartDownload)) {
        phase = TransferPhase::Idle;  // something else came: the set-up is forgotten
        return Step::Switch;
    }
    if (input.size() < kStartDownload.size()) {
        return Step::NeedMore;
    }
    used = kStartDownload.size();
    phase = TransferPhase::ReceivingBlocks;
    if (transfer.size == 0) {
        FinishBlocks();
    } else {
        RequestBlock(0);
    }
    return Step::Done;
}

void DisplaySimulator::State::WakeUp() {
    if (!FirmwareFlowModel()) {
        return;
    }
    phase = TransferPhase::UpgradeReady;
    Answer("A");
}

Step DisplaySimulator::State::UpgradeReadyStep(std::size_t& used) {
    const std::string_view in = input;
    if (static_cast<unsigned char>(in[0]) == 0x07) {
        phase = TransferPhase::Idle;  // another wake-up: answered as a command
        return Step::Switch;
    }
    if (!MatchesHead(in, kAnnouncementHead)) {
        if (in[0] == 'A') {
            ++counters.badFrames;
            return Step::Drop;
        }
        phase = TransferPhase::Idle;
        return Step::Switch;
    }
    if (in.size() < kAnnouncementFrame) {
        return Step::NeedMore;
    }
    used = kAnnouncementFrame;
    const std::uint16_t crc = Crc16OfText(in.substr(0, 18));
    const std::uint32_t size = ReadBe32(in.substr(12, 4));
    if (in.substr(18, 2) != Crc16Bytes(crc) || size > kFlashSize) {
        ++counters.badFrames;
        return Step::Done;
    }
    transfer = Transfer();
    transfer.firmware = true;
    transfer.size = size;
    phase = TransferPhase::ReceivingBlocks;
    if (size == 0) {
        FinishBlocks();
    } else {
        RequestBlock(0);
    }
    return Step::Done;
}

void DisplaySimulator::State::RequestBlock(std::uint32_t block) {
    transfer.nextBlock = block;
    std::string bytes;
    if (block > 0) {
        bytes += faults.garbageBetweenFrames;
    }
    if (faults.brokenHeadBeforeBlock >= 0 &&
        static_cast<std::uint32_t>(faults.brokenHeadBeforeBlock) == block) {
        bytes += "ACT=?,L=XYZ,";
        bytes += Be32(block);
    }
    bytes += "ACT=0,L=000,";
    bytes += Be32(block);
    Answer(bytes);
}

Step DisplaySimulator::State::BlockStep(std::size_t& used) {
    const std::string_view in = input;
    if (in[0] == 0x02 || in[0] == 0x07) {
        // A command: the tool has given up the transfer (its watchdog ran out, say).
        phase = TransferPhase::Idle;
        return Step::Switch;
    }
    if (!MatchesHead(in, kBlockHead)) {
        if (in[0] == 'A') {
            ++counters.badFrames;  // counted once per head, not per byte skipped after it
        }
        return Step::Drop;
    }
    if (in.size() < kBlockFrame) {
        return Step::NeedMore;
    }
    used = kBlockFrame;
    const bool crcGood = in.substr(272, 2) == Crc16Bytes(Crc16OfText(in.substr(0, 272)));
    const std::uint32_t block = ReadBe32(in.substr(12, 4));
    if (!crcGood || block != transfer.nextBlock) {
        ++counters.badFrames;
        RequestBlock(transfer.nextBlock);  // asks again for the block it still needs
        return Step::Done;
    }
    const std::size_t offset = static_cast<std::size_t>(block) * kBlockSize;
    const std::size_t take = std::min<std::size_t>(kBlockSize, transfer.size - offset);
    transfer.data.append(in.substr(16, take));
    BlockTaken(block);
    if (phase != TransferPhase::ReceivingBlocks) {
        return Step::Done;
    }
    if (offset + kBlockSize >= transfer.size) {
        FinishBlocks();
    } else {
        RequestBlock(block + 1);
    }
    return Step::Done;
}

void DisplaySimulator::State::BlockTaken(std::uint64_t block) {
    ++counters.blocksReceived;
    if (faults.closeLineAfterBlock >= 0 &&
        static_cast<std::uint64_t>(faults.closeLineAfterBlock) == block) {
        HangUp();
        return;
    }
    if (faults.stopAfterBlock >= 0 && static_cast<std::uint64_t>(faults.stopAfterBlock) == block) {
        if (phase == TransferPhase::ReceivingFile) {
            transfer.muted = true;
        } else {
            phase = TransferPhase::Stopped;
        }
    }
}

void DisplaySimulator::State::FinishBlocks() {
    const std::string data = transfer.data;
    Store(data);
    std::uint16_t crc = Crc16OfText(data);
    if (faults.wrongEndCrc) {
        crc ^= 0x0001;
    }
    phase = TransferPhase::Idle;
    Answer(faults.garbageBetweenFrames + "ACT=9,L=000," + std::string(2, '\0') + Crc16Bytes(crc));
}

Step DisplaySimulator::State::MakeFile(std::size_t& used) {
    const std::string_view in = input;
    const auto end = in.find('\x0A', 4);
    if (end == std::string_view::npos) {
        return in.size() > kMaxMakeFileLine ? Step::Drop : Step::NeedMore;
    }
    used = end + 1;
    if (!FileModel()) {
        ++counters.badFrames;
        return Step::Done;
    }
    const std::string_view line = in.substr(4, end - 4);
    const auto crcComma = line.rfind(',');
    const auto sizeComma = crcComma == std::string_view::npos || crcComma == 0
                               ? std::string_view::npos
                               : line.rfind(',', crcComma - 1);
    std::uint32_t size = 0;
    std::uint32_t crc = 0;
    if (sizeComma == std::string_view::npos || sizeComma == 0 || sizeComma > 64 ||
        line.substr(0, sizeComma).find_first_of(std::string_view("/\0", 2)) !=
            std::string_view::npos ||
        !ParseDecimal(line.substr(sizeComma + 1, crcComma - sizeComma - 1), kFlashSize, size) ||
        !ParseDecimal(line.substr(crcComma + 1), 0xFFFF, crc)) {
        ++counters.badFrames;
        Answer("ER\r\n");
        return Step::Done;
    }
    transfer = Transfer();
    transfer.toFile = true;
    transfer.fileName = std::string(line.substr(0, sizeComma));
    transfer.size = size;
    phase = TransferPhase::ReceivingFile;
    Answer("OK\r\n");
    if (size == 0) {
        FinishFile();
    }
    return Step::Done;
}

void DisplaySimulator::State::TakeFileBytes() {
    const std::size_t take =
        std::min<std::size_t>(input.size(), transfer.size - transfer.data.size());
    transfer.data.append(input, 0, take);
    input.erase(0, take);
    const bool complete = transfer.data.size() == transfer.size;
    const std::uint64_t blocks =
        transfer.data.size() / kBlockSize + (complete && transfer.size % kBlockSize != 0 ? 1 : 0);
    while (transfer.blocksCounted < blocks && phase == TransferPhase::ReceivingFile) {
        BlockTaken(transfer.blocksCounted++);
    }
    if (complete && phase == TransferPhase::ReceivingFile) {
        FinishFile();
    }
}

void DisplaySimulator::State::FinishFile() {
    if (transfer.muted) {
        phase = TransferPhase::Stopped;
        return;
    }
    Store(transfer.data);
    std::uint16_t crc = Crc16OfText(transfer.data);
    if (faults.wrongEndCrc) {
        crc ^= 0x0001;
    }
    phase = TransferPhase::Idle;
    if (!faults.noCrcReport) {
        Answer(std::to_string(crc) + "\n");
    }
}

void DisplaySimulator::State::TakeQrBytes() {
    const std::size_t take = std::min(input.size(), kQrBitmapSize - screen.qrBitmap.size());
    screen.qrBitmap.append(input, 0, take);
    input.erase(0, take);
    if (screen.qrBitmap.size() == kQrBitmapSize) {
        phase = TransferPhase::Idle;
    }
}

void DisplaySimulator::State::GiveUpTransfer() {
    switch (phase) {
        case TransferPhase::ReceivingFile:
        case TransferPhase::ReceivingQr:
        case TransferPhase::AwaitingStart:
        case TransferPhase::UpgradeReady:
            phase = TransferPhase::Idle;
            transfer = Transfer();
            break;
        default:
            break;
    }
    if (!waitsForGap) {
        input.clear();  // a message begun long ago will not be finished
    }
}

void DisplaySimulator::State::Store(const std::string& data) {
    ++counters.itemsStored;
    Journal("stored " +
            (transfer.toFile ? "file " + transfer.fileName
                             : "at address " + std::to_string(transfer.address)) +
            " (" + std::to_string(data.size()) + " bytes)");
    if (transfer.toFile) {
        files[transfer.fileName] = data;
        if (transfer.fileName == "firmware.bin") {
            CheckFirmware(data);
        }
        return;
    }
    // The new item replaces whatever it overlaps.
    const std::uint64_t begin = transfer.address;
    const std::uint64_t end = begin + data.size();
    for (auto it = flash.begin(); it != flash.end();) {
        const std::uint64_t itBegin = it->first;
        const std::uint64_t itEnd = itBegin + it->second.size();
        if (itBegin < end && begin < itEnd && !(data.empty() && itBegin != begin)) {
            it = flash.erase(it);
        } else {
            ++it;
        }
    }
    flash[transfer.address] = data;
    if (transfer.firmware || transfer.address == 0) {
        CheckFirmware(data);
    }
}

void DisplaySimulator::State::CheckFirmware(const std::string& data) {
    if (const auto v = RecognisedFirmwareVersion(data, ModelFamily(modelName))) {
        version = *v;
    }
}

}  // namespace zoptra

#include "tests/engine/EngineFakes.h"

#include <algorithm>

#include "core/Crc16.h"

namespace zoptra::testing {

using namespace std::string_literals;

void RecordingHost::BeginProgress(const std::u16string&, int, ProgressKind kind) {
    beginKinds.push_back(kind);
}

void RecordingHost::StepProgress(int position, int itemPos) {
    steps.emplace_back(position, itemPos);
}

void RecordingHost::ShowItemProgress(const std::u16string& stepText, const std::u16string& dataText,
                                     int) {
    itemTexts.emplace_back(stepText, dataText);
}

void RecordingHost::SetProgressMax(int maximum, int itemPos) {
    maxima.emplace_back(maximum, itemPos);
}

MsgAnswer RecordingHost::ShowMsg(const std::u16string& text, MsgIcon icon) {
    boxes.push_back({text, icon});
    return icon == MsgIcon::Question ? answer : MsgAnswer::Ok;
}

std::optional<Pixels> RecordingHost::SlotPicture(int slot) {
    slotsAsked.push_back(slot);
    const auto it = pictures.find(slot);
    if (it == pictures.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::vector<std::u16string> RecordingHost::LogTexts() const {
    std::vector<std::u16string> texts;
    for (const LogLine& line : log) {
        texts.push_back(line.text);
    }
    return texts;
}

std::string RequestFrame(std::uint32_t block) {
    std::string frame = "ACT=0,L=000,";
    for (int shift = 24; shift >= 0; shift -= 8) {
        frame += static_cast<char>((block >> shift) & 0xFF);
    }
    return frame;
}

namespace {

std::uint32_t BigEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (const char c : bytes) {
        value = (value << 8) | static_cast<std::uint8_t>(c);
    }
    return value;
}

}  // namespace

std::vector<std::string> ScriptedLine::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

void ScriptedLine::Event(std::string text) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(text));
}

Status ScriptedLine::CheckDevice() {
    Event("check");
    return checkResult;
}

Status ScriptedLine::Open() {
    Event("open");
    open = openResult.ok();
    return openResult;
}

Status ScriptedLine::WaitDevice(bool keepOpen) {
    Event(keepOpen ? "probe" : "probe and close");
    Status result = Status::Ok();
    if (!waitDeviceResults.empty()) {
        result = waitDeviceResults.front();
        waitDeviceResults.erase(waitDeviceResults.begin());
    }
    if (!keepOpen) {
        open = false;
    }
    return result;
}

Status ScriptedLine::SendSetting(const SettingCommand& command) {
    Event("setting");
    settings.push_back(command);
    Status result = Status::Ok();
    if (!settingResults.empty()) {
        result = settingResults.front();
        settingResults.erase(settingResults.begin());
    }
    return result;
}

void ScriptedLine::Close() {
    Event("close");
    open = false;
}

void ScriptedLine::SetDisplayLinkSpeed(std::int32_t baudRate) {
    Event("display speed " + std::to_string(baudRate));
    displaySpeedAt.push_back(ActiveClock().Now());
}

void ScriptedLine::SetPortBaudRate(std::int32_t baudRate) {
    Event("port speed " + std::to_string(baudRate));
}

Status ScriptedLine::StartDownload(std::string_view addressHex, std::string_view sizeHex) {
    Event("set-up " + std::string(addressHex) + " " + std::string(sizeHex));
    if (setUps_++ == hangUpAtSetUp) {
        HangUp();
        return Status::Fail(u"Failed to read data");  // what the exchange reads on a gone line
    }
    if (startDownloadResult.ok()) {
        key_ = std::string(addressHex);
        size_ = static_cast<std::uint32_t>(std::stoul(std::string(sizeHex), nullptr, 16));
        received_.clear();
        makingFile_ = false;
    }
    return startDownloadResult;
}

Status ScriptedLine::MakeFile(std::string_view fileName, std::string_view sizeDecimal,
                              std::string_view crcDecimal) {
    Event("make-file " + std::string(fileName) + " " + std::string(sizeDecimal) + " " +
          std::string(crcDecimal));
    if (setUps_++ == hangUpAtSetUp) {
        HangUp();
        return Status::Fail(u"Failed to read data");
    }
    if (makeFileResult.ok()) {
        key_ = std::string(fileName);
        size_ = static_cast<std::uint32_t>(std::stoul(std::string(sizeDecimal)));
        received_.clear();
        makingFile_ = true;
        piecesTaken_ = 0;
    }
    return makeFileResult;
}

Status ScriptedLine::WaitUpgradeReady() {
    Event("wake-up");
    return upgradeReadyResult;
}

void ScriptedLine::SendBlock(std::string_view blockField, std::string_view block) {
    const std::uint32_t b = BigEndian(blockField);
    requestedBlocks.push_back(b);
    answeredBlocks.emplace_back(block);
    std::string padded(block);
    padded.resize(256, '\0');
    const std::size_t at = static_cast<std::size_t>(b) * 256;
    if (received_.size() < at + 256) {
        received_.resize(at + 256, '\0');
    }
    received_.replace(at, 256, padded);
    if (static_cast<int>(b) == hangUpAfterBlock) {
        HangUp();
        return;
    }
    if (static_cast<int>(b) == stopAfterBlock) {
        return;
    }
    if (b + 1 < nextToRequest_) {
        return;
    }
    RequestOrEnd(b + 1);
}

void ScriptedLine::RequestOrEnd(std::uint32_t next) {
    if (static_cast<std::uint64_t>(next) * 256 >= size_) {
        const std::string item = received_.substr(0, size_);
        stored[key_] = item;
        std::uint16_t crc = Crc16OfText(item);
        if (wrongCrcFor.count(key_) != 0) {
            crc = static_cast<std::uint16_t>(crc + 1);
        }
        Send(junkBetweenFrames + "ACT=9,L=000,\0\0"s + Crc16Bytes(crc));
        return;
    }
    std::string bytes = (next > 0 ? junkBetweenFrames : "") + RequestFrame(next);
    nextToRequest_ = next + 1;
    if (requestTwiceAtOnce && static_cast<std::uint64_t>(next + 1) * 256 < size_) {
        bytes += RequestFrame(next + 1);
        nextToRequest_ = next + 2;
    }
    Send(bytes);
}

Status ScriptedLine::Write(std::string_view bytes) {
    {
        std::lock_guard lock(mutex_);
        writes.emplace_back(bytes);
        if (hungUp_) {
            return Status::Fail(u"Serial port disconnected !");
        }
    }
    if (makingFile_) {
        if (piecesTaken_ == 0) {
            firstPieceAt = ActiveClock().Now();
        }
        received_ += bytes;
        pieceSizes.push_back(bytes.size());
        if (piecesTaken_++ == hangUpAfterBlock) {
            HangUp();
        }
        if (reportOnLastPiece && received_.size() >= size_) {
            Send("\n");
        }
        return Status::Ok();
    }
    if (bytes == "\x02\x07\x27\x27\x27") {
        nextToRequest_ = 0;
        RequestOrEnd(0);
    } else if (bytes.substr(0, 5) == "ACT=1") {
        announcement = std::string(bytes);
        key_ = "firmware";
        size_ = BigEndian(bytes.substr(12, 4));
        received_.clear();
        nextToRequest_ = 0;
        RequestOrEnd(0);
    }
    return Status::Ok();
}

Status ScriptedLine::WaitCrcReport(std::string_view expectedDecimal) {
    makingFile_ = false;
    reportAt = ActiveClock().Now();
    {
        std::lock_guard lock(mutex_);
        incoming_.clear();
    }
    stored[key_] = received_;
    if (IsHungUp()) {
        return Status::Fail(u"Failed to read data");
    }
    if (noCrcReport) {
        return Status::Fail(u"Download failed : Time out !");
    }
    std::uint16_t crc = Crc16OfText(received_);
    if (wrongCrcFor.count(key_) != 0) {
        crc = static_cast<std::uint16_t>(crc + 1);
    }
    if (std::to_string(crc) != expectedDecimal) {
        return Status::Fail(u"Download failed : Crc");
    }
    return Status::Ok();
}

PortWaitResult ScriptedLine::WaitReadable(std::chrono::nanoseconds timeout) {
    std::unique_lock lock(mutex_);
    if (timeout > std::chrono::nanoseconds::zero()) {
        arrived_.wait_for(lock, timeout, [this] { return !incoming_.empty() || hungUp_; });
    }
    if (hungUp_) {
        return PortWaitResult::HungUp;
    }
    return incoming_.empty() ? PortWaitResult::TimedOut : PortWaitResult::Readable;
}

bool ScriptedLine::ReadWaiting(std::string& chunk) {
    std::lock_guard lock(mutex_);
    const std::size_t n = std::min<std::size_t>(incoming_.size(), 4096);
    chunk += incoming_.substr(0, n);
    incoming_.erase(0, n);
    return !(hungUp_ && n == 0);
}

bool ScriptedLine::IsHungUp() {
    std::lock_guard lock(mutex_);
    return hungUp_;
}

void ScriptedLine::Send(const std::string& bytes) {
    {
        std::lock_guard lock(mutex_);
        incoming_ += bytes;
    }
    arrived_.notify_all();
}

void ScriptedLine::HangUp() {
    {
        std::lock_guard lock(mutex_);
        hungUp_ = true;
    }
    arrived_.notify_all();
}

}  // namespace zoptra::testing

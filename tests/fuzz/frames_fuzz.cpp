// Frame reassembly and dispatch: any bytes from the display, cut into any chunks, go through
// the queue's TransmitSwap while an item is in flight by block requests. Nothing crashes, what
// waits in the receive buffer stays under one frame, and every block request is answered with
// its own field and exactly the bytes of the block it names.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Crc16.h"
#include "engine/DisplayLine.h"
#include "engine/DownloadQueue.h"
#include "engine/EngineHost.h"
#include "engine/testing/QuietHost.h"
#include "tests/fuzz/FuzzSupport.h"

namespace zoptra::fuzz {
namespace {

constexpr std::size_t kLargestFrame = 4095 + 18;
constexpr int kFontPos = 6;

// A line whose exchanges all succeed; it keeps the block answers.
class RecordingLine : public DisplayLine {
  public:
    struct Answer {
        std::string field;
        std::string block;
    };
    std::vector<Answer> answers;

    Status CheckDevice() override { return Status::Ok(); }
    bool IsOpen() override { return true; }
    Status Open() override { return Status::Ok(); }
    Status WaitDevice(bool) override { return Status::Ok(); }
    void Close() override {}
    std::int32_t OperatorBaudRate() override { return 9600; }
    void SetDisplayLinkSpeed(std::int32_t) override {}
    void SetPortBaudRate(std::int32_t) override {}
    Status StartDownload(std::string_view, std::string_view) override { return Status::Ok(); }
    Status MakeFile(std::string_view, std::string_view, std::string_view) override {
        return Status::Ok();
    }
    Status WaitUpgradeReady() override { return Status::Ok(); }
    void RestartDisplay() override {}
    std::uint32_t FirmwareVersion() override { return 14; }
    Status SendSetting(const SettingCommand&) override { return Status::Ok(); }
    void SendBlock(std::string_view field, std::string_view block) override {
        answers.push_back({std::string(field), std::string(block)});
    }
    Status Write(std::string_view) override { return Status::Ok(); }
    Status WaitCrcReport(std::string_view) override { return Status::Ok(); }
    PortWaitResult WaitReadable(std::chrono::nanoseconds) override {
        return PortWaitResult::TimedOut;
    }
    bool ReadWaiting(std::string&) override { return true; }
    bool IsHungUp() override { return false; }
};

std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The display's frames, well formed or not, chosen by the input.
std::string NextElement(Input& in, std::uint16_t itemCrc) {
    switch (in.Byte() % 5) {
        case 0:
            return in.Piece(300);
        case 1:
            return "ACT=0,L=000," + Be32(in.Byte() % 40);
        case 2:
            return "ACT=9,L=000," + std::string(2, '\0') + Crc16Bytes(itemCrc);
        case 3: {
            const std::string payload = in.Piece(64);
            const std::string head =
                "ACT=3,L=0" + std::string(1, "0123456789ABCDEF"[payload.size() >> 4]) +
                std::string(1, "0123456789ABCDEF"[payload.size() & 15]) + "," + Be32(in.Byte());
            return head + payload + Crc16Bytes(Crc16OfText(head + payload));
        }
        default:
            return "ACT=" + in.Piece(12);
    }
}

}  // namespace
}  // namespace zoptra::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zoptra;
    using namespace zoptra::fuzz;
    EnsureApplication();
    ManualClock clock;
    ScopedClock useClock(clock);
    Input in(data, size);

    std::string item(static_cast<std::size_t>(in.Byte()) * 40 + in.Byte(), '\0');
    for (std::size_t i = 0; i < item.size(); ++i)
        item[i] = static_cast<char>(i * 7 % 251);
    const std::uint16_t itemCrc = Crc16OfText(item);

    QuietHost host;
    RecordingLine line;
    DownloadQueue queue(host, line);
    DownloadState& state = queue.State();
    state.DownList[kFontPos] = true;
    state.DownloadPos = kFontPos;
    state.DownloadData = item;
    state.DownloadCrc = itemCrc;
    state.DownloadCrcBytes = Crc16Bytes(itemCrc);

    std::string stream;
    for (int n = 0; n < 24 && !in.Empty(); ++n)
        stream += NextElement(in, itemCrc);
    // Cut the stream into chunks of 1 to 64 bytes, the way reads return them.
    auto cut = static_cast<unsigned>(size);
    std::size_t at = 0;
    while (at < stream.size()) {
        cut = cut * 1103515245u + 12345u;
        const std::size_t length = 1 + (cut >> 16) % 64;
        const std::size_t answeredBefore = line.answers.size();
        queue.TransmitSwap(stream.substr(at, length));
        at += length;
        Require(state.sReadBuff.size() <= kLargestFrame,
                "the receive buffer keeps a frame's worth");
        for (std::size_t a = answeredBefore; a < line.answers.size(); ++a) {
            const auto& answer = line.answers[a];
            Require(answer.field.size() == 4, "a block answer carries the request's four bytes");
            const std::uint32_t block = (std::uint32_t(std::uint8_t(answer.field[0])) << 24) |
                                        (std::uint32_t(std::uint8_t(answer.field[1])) << 16) |
                                        (std::uint32_t(std::uint8_t(answer.field[2])) << 8) |
                                        std::uint32_t(std::uint8_t(answer.field[3]));
            const std::size_t from = std::size_t(block) * 256;
            const std::string expected = from < item.size() ? item.substr(from, 256) : "";
            Require(answer.block == expected, "a block answer holds the block it was asked for");
        }
    }
    return 0;
}

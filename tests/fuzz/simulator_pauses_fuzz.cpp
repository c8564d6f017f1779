// libFuzzer target: any bytes, in any pieces, with pauses between them, never crash the
// simulator, and after a long pause it always answers the identify command again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/vdisplay/DisplaySimulator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zoptra;
    if (size < 2) {
        return 0;
    }
    DisplaySimulatorOptions options;
    options.modelName = std::string(kVirtualModelNames[data[0] % kVirtualModelNames.size()]);
    options.keys.challenge_key = "FuzzChallengeKey";
    options.keys.answer_key = "FuzzAnswerKey000";
    options.keys.iv = "FuzzInitVector00";
    options.faults.splitPieceBytes = data[1] & 0x07;
    options.faults.garbageBetweenFrames = (data[1] & 0x08) ? "xy" : "";
    options.faults.brokenHeadBeforeBlock = (data[1] & 0x10) ? 1 : -1;
    DisplaySimulator sim(options);

    std::size_t at = 2;
    while (at < size) {
        const std::size_t piece = 1 + data[at] % 64;
        const std::size_t end = std::min(size, at + 1 + piece);
        sim.Feed(std::string(reinterpret_cast<const char*>(data) + at + 1, end - at - 1));
        if (data[at] & 0x80) {
            sim.LineQuiet(std::chrono::milliseconds(data[at] & 0x40 ? 25 : 5));
        }
        at = end;
    }
    sim.LineQuiet(DisplaySimulator::kTransferGiveUp);
    std::string answer;
    for (const auto& e : sim.Feed(std::string("\x02\x07\x16\x01", 4))) {
        answer += e.bytes;
    }
    if (answer.size() < sim.ModelName().size() + 1 ||
        answer.compare(answer.size() - sim.ModelName().size() - 1, std::string::npos,
                       sim.ModelName() + std::string(1, '\0')) != 0) {
        __builtin_trap();
    }
    return 0;
}

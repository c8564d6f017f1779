// The virtual display's command parser: any bytes, in any pieces, with pauses between them.
// The display takes in every byte, never answers more than a bounded amount for what it was
// given, keeps nothing larger than its flash, and after a long pause still identifies itself.

#include <chrono>
#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzSupport.h"
#include "tools/vdisplay/DisplaySimulator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zoptra;
    using namespace zoptra::fuzz;
    Input in(data, size);
    const std::uint8_t setup = in.Byte();
    DisplaySimulatorOptions options;
    options.modelName = std::string(kVirtualModelNames[setup % kVirtualModelNames.size()]);
    options.keys = {"FuzzChallengeKey", "FuzzAnswerKey000", "FuzzInitVector00", u""};
    options.baud = 115200;
    options.faults.wrongEcho = (setup & 0x08) != 0;
    options.faults.garbageBefore = (setup & 0x10) ? "\x55\xAA" : "";
    DisplaySimulator display(options);

    std::uint64_t fed = 0;
    while (!in.Empty()) {
        const std::uint8_t how = in.Byte();
        const std::string piece = in.Piece(96);
        fed += piece.size();
        std::size_t answered = 0;
        for (const DisplayEmission& e : display.Feed(piece))
            answered += e.bytes.size();
        // The largest answer is the configuration JSON; a piece of input cannot call for much
        // more than a few of those.
        Require(answered <= 64 * 1024, "answers stay bounded");
        if (how & 0x80)
            (void)display.LineQuiet(std::chrono::milliseconds(how & 0x7F));
    }
    Require(display.Counters().bytesIn == fed, "every byte is counted in");
    std::size_t stored = 0;
    for (const auto& [address, bytes] : display.Flash())
        stored += bytes.size();
    for (const auto& [name, bytes] : display.Files())
        stored += bytes.size();
    Require(stored <= 0x01000000, "nothing larger than the flash is kept");

    (void)display.LineQuiet(DisplaySimulator::kTransferGiveUp);
    if (display.LineBaud() != options.baud)
        return 0;  // it was told to listen at another speed: the tool would switch too
    std::string answer;
    for (const DisplayEmission& e : display.Feed(std::string("\x02\x07\x16\x01", 4)))
        answer += e.bytes;
    const std::string name = display.ModelName() + std::string(1, '\0');
    Require(answer.size() >= name.size() &&
                answer.compare(answer.size() - name.size(), name.size(), name) == 0,
            "after a long pause the display identifies itself");
    return 0;
}

#include "tools/vdisplay/DisplayFaults.h"

#include <charconv>

#include "core/Hex.h"

namespace zoptra {

namespace {

bool ParseCount(std::string_view text, int& value) {
    if (text.empty()) {
        return false;
    }
    int parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size() || parsed < 0) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseBytes(std::string_view text, std::string& bytes) {
    auto parsed = HexToBytes(text);
    if (!parsed.ok() || parsed.value().empty() || text.size() % 2 != 0) {
        return false;
    }
    bytes = parsed.value();
    return true;
}

}  // namespace

bool ApplyFaultSwitch(std::string_view nameAndArg, DisplayFaults& faults, std::string* error) {
    const auto eq = nameAndArg.find('=');
    const std::string_view name = nameAndArg.substr(0, eq);
    const bool hasArg = eq != std::string_view::npos;
    const std::string_view arg = hasArg ? nameAndArg.substr(eq + 1) : std::string_view();
    DisplayFaults next = faults;
    bool good = true;
    auto needCount = [&](int& field) { good = hasArg && ParseCount(arg, field); };
    auto noArg = [&](bool& field) {
        good = !hasArg;
        field = true;
    };

    if (name == "silent") {
        noArg(next.silent);
    } else if (name == "late") {
        needCount(next.lateMs);
    } else if (name == "read-late") {
        needCount(next.readLateMs);
        good = good && next.readLateMs <= 10000;
    } else if (name == "split") {
        needCount(next.splitPieceBytes);
        good = good && next.splitPieceBytes > 0;
    } else if (name == "garbage") {
        next.garbageBefore = std::string("\x55\xAA\x00\xFF", 4);
        good = !hasArg || ParseBytes(arg, next.garbageBefore);
    } else if (name == "wrong-echo") {
        noArg(next.wrongEcho);
    } else if (name == "wrong-keys") {
        noArg(next.wrongKeys);
    } else if (name == "unknown-model") {
        next.unknownModelName = hasArg ? std::string(arg) : std::string("TQ999-XX");
        good =
            !next.unknownModelName.empty() && next.unknownModelName.find('\0') == std::string::npos;
    } else if (name == "stop-after") {
        needCount(next.stopAfterBlock);
    } else if (name == "wrong-end-crc") {
        noArg(next.wrongEndCrc);
    } else if (name == "no-crc-report") {
        noArg(next.noCrcReport);
    } else if (name == "garbage-between-frames") {
        next.garbageBetweenFrames = "\x78\x79\x0D\x0A";
        good = !hasArg || ParseBytes(arg, next.garbageBetweenFrames);
    } else if (name == "broken-head") {
        next.brokenHeadBeforeBlock = 0;
        good = !hasArg || ParseCount(arg, next.brokenHeadBeforeBlock);
    } else if (name == "close-line") {
        needCount(next.closeLineAfterBlock);
    } else {
        if (error) {
            *error = "unknown fault \"" + std::string(name) + "\"";
        }
        return false;
    }
    if (!good) {
        if (error) {
            *error = "bad argument for fault \"" + std::string(name) + "\"";
        }
        return false;
    }
    faults = next;
    return true;
}

std::string FaultSwitchHelp() {
    return "  silent                    answers nothing\n"
           "  late=MS                   every answer MS milliseconds late\n"
           "  read-late=MS              reads MS milliseconds after bytes arrive\n"
           "  split=N                   answers in pieces of N bytes\n"
           "  garbage[=HEX]             these bytes before every answer (55AA00FF)\n"
           "  wrong-echo                echoes with their last byte changed\n"
           "  wrong-keys                authentication answer sealed with another key\n"
           "  unknown-model[=NAME]      identifies with a name outside the family (TQ999-XX)\n"
           "  stop-after=K              asks for nothing more after block K\n"
           "  wrong-end-crc             end frame / CRC report with a wrong CRC\n"
           "  no-crc-report             no CRC report after a make-file transfer\n"
           "  garbage-between-frames[=HEX]  bytes before every later request (78790D0A)\n"
           "  broken-head[=K]           an unreadable frame head before the request for block K\n"
           "  close-line=K              drops the line after block K\n";
}

}  // namespace zoptra

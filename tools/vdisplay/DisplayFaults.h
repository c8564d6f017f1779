#pragma once
// Switches that make the virtual display misbehave, so that the tool's handling of a bad
// display can be tried. Each has a name for the command line (--fault NAME[=ARG]).

#include <string>
#include <string_view>

namespace zoptra {

struct DisplayFaults {
    // "silent": takes everything in, answers nothing.
    bool silent = false;
    // "late=MS": every answer comes MS milliseconds late.
    int lateMs = 0;
    // "split=N": every answer goes out in pieces of N bytes, kSplitGapMs apart.
    int splitPieceBytes = 0;
    // "garbage[=HEX]": these bytes go out before every answer (default 55 AA 00 FF).
    std::string garbageBefore;
    // "wrong-echo": echoes come back with their last byte changed.
    bool wrongEcho = false;
    // "wrong-keys": the authentication answer is sealed with a different answer key.
    bool wrongKeys = false;
    // "unknown-model[=NAME]": identifies with a name outside the family (default "TQ999-XX").
    std::string unknownModelName;
    // "read-late=MS": the display's reader waits MS milliseconds after each wake-up before it
    // reads, as a busy display or a loaded machine does. The bytes are still judged by the
    // line's speed when they arrived. (A fault of the pty reader; the simulator ignores it.)
    int readLateMs = 0;

    // Transfer faults. Blocks count from 0; a raw piece of 256 bytes counts as a block.
    // "stop-after=K": after block K it asks for nothing more and sends no end frame or report.
    int stopAfterBlock = -1;
    // "wrong-end-crc": the end frame (or CRC report) carries a CRC that is not the stored one.
    bool wrongEndCrc = false;
    // "no-crc-report": after a make-file transfer no CRC report is sent.
    bool noCrcReport = false;
    // "garbage-between-frames[=HEX]": these bytes go out before every block request after the
    // first and before the end frame (default 78 79 0D 0A).
    std::string garbageBetweenFrames;
    // "broken-head[=K]": before the request for block K (default 0) comes a frame head that
    // cannot be read ("ACT=?,L=XYZ," and four bytes).
    int brokenHeadBeforeBlock = -1;
    // "close-line=K": after block K the display drops the line (the pty is closed).
    int closeLineAfterBlock = -1;

    static constexpr int kSplitGapMs = 30;

    bool operator==(const DisplayFaults&) const = default;
};

// Applies one switch "NAME" or "NAME=ARG". False with a text in *error for an unknown name or
// a bad argument; faults is then unchanged.
bool ApplyFaultSwitch(std::string_view nameAndArg, DisplayFaults& faults, std::string* error);

// The switch names, for the program's help text.
std::string FaultSwitchHelp();

}  // namespace zoptra

#pragma once
// Finding the display, its model and its firmware version.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "comm/Line.h"

namespace zoptra {

// The text of an identify reply that is not a model of the family: a display answered.
inline constexpr std::u16string_view kUnknownModelText = u"Unknown model !";

// Sends identify (02 07 16 01), waits 100 ms, collects the reply for 86.4 ms; the model row
// 0..6, or -1 ("Not found Device : Time out !", "Unknown model !" or the open text).
// Opens if needed, closes after.
int LcdFindDevice(Line& line, std::u16string& errText);

// Identify on the port the caller opened (neither opens nor closes), limit 172.8 ms after the
// 100 ms wait; logs the command and the reply. "OK", "Failed to read data",
// "Not found Device : Time out !", "Unknown model !", "Serial Port Not Opened!".
bool LcdProbeDevice(Line& line, std::u16string& errText);

// One identify exchange of a line check, on the port the caller opened (neither opens nor
// closes), with the probe's limits (100 ms wait, 172.8 ms after it). What waited in the input
// is dropped first, so that a late answer to an earlier exchange is not taken for this one's.
struct TimedIdentify {
    enum class Outcome {
        Answered,  // the reply names a model of the family: the one expected, if any
        Lost,      // nothing came (or the write failed, or the port is not open)
        Garbled,   // bytes came, but no such name and its 00
    };
    Outcome outcome = Outcome::Lost;
    int model = -1;                         // the model row the reply names
    std::chrono::nanoseconds roundTrip{0};  // from the write to the reply's last byte
    std::string reply;                      // what came (bounded by the identify cap)
    // Bytes of the reply were waiting at the first read, 100 ms after the write: what the probe
    // after a setting and during a transfer needs (it gives up on an empty read).
    bool beganInTime = false;
};

// Whether an answered exchange meets the limits the tool's own exchanges hold the display to:
// its first bytes waiting when the probe reads, 100 ms after the request, and its last byte
// within the sweep's 86.4 ms after that. At a low speed the reply's own bytes take part of it.
bool AnswerInTime(const TimedIdentify& exchange);
// The limits of AnswerInTime, for the verdict's text.
inline constexpr std::chrono::microseconds kAnswerBeginLimit{100'000};
inline constexpr std::chrono::microseconds kAnswerEndLimit{186'400};
// expectedModel -1: any model of the family answers.
TimedIdentify LcdTimedIdentify(Line& line, int expectedModel);

// Up to 51 probes 100 ms apart. keepOpen false: opens if needed and closes before returning;
// keepOpen true: uses the port as it is and leaves it so. A hung-up line ends the attempts, and
// so does `stop` when it says so between two probes (the operator has closed the window).
bool LcdWaitDevice(Line& line, std::u16string& errText, bool keepOpen,
                   const std::function<bool()>& stop = {});

// The version number (02 07 16 02, one read after 100 ms, bytes big-endian, low 32 bits);
// 0 when nothing came or the port could not be opened. Opens if needed, closes after.
std::uint32_t LcdGetFirmwareVersion(Line& line);

}  // namespace zoptra

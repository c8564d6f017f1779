#pragma once
// The termios port over any TtyDevice: OpenTermiosPort (comm/PortOpener.h) builds it on a real
// descriptor; the port's unit tests build it on a recording fake.
//
// Every byte leaves at the speed it was written for: before a speed change of the open port and
// before the close gives the line back as it was found, the port drains the driver (bounded) and
// then holds the speed until the last write's bytes and one character more would have crossed a
// real wire since that write returned (of a long write, only what the driver still held and an
// adapter's buffer: the rest had left before the write returned).

#include <linux/serial.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "comm/SerialPort.h"
#include "comm/TtyDevice.h"
#include "comm/TtySpeeds.h"
#include "comm/WireTime.h"

namespace zoptra {

// How the line was when it was opened, so that closing gives it back unchanged.
struct FoundLine {
    termios tio{};
    TtySpeeds speeds;  // numbered speeds, which tio cannot carry
    bool hasSerial = false;
    serial_struct serial{};
};

// The bound on a drain: the wire time of what the driver still holds plus an adapter's own
// transmit buffer, and a margin for the driver's timers.
std::chrono::nanoseconds DrainBound(int queuedBytes, long long baudRate);

// The port on `tty` at `baudRate` (an unsupported speed leaves the line as the driver had it).
std::unique_ptr<SerialPort> MakeTermiosPort(std::unique_ptr<TtyDevice> tty, std::string path,
                                            const FoundLine& found, std::int32_t baudRate);

}  // namespace zoptra

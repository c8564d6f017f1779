#pragma once
// The port object behind a port handle. One implementation speaks termios to a real tty (or a
// pty); tests put a scripted fake line behind the same interface (comm/testing/FakeSerialLine.h).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zoptra {

enum class PortWaitResult {
    Readable,  // at least one byte is waiting
    TimedOut,  // nothing arrived within the time given
    HungUp,    // the line is gone (adapter pulled, pty master closed); nothing will ever arrive
};

enum class PortWriteResult {
    Written,   // every byte was accepted by the driver
    TimedOut,  // the driver took no more bytes within 100 ms per byte + 1000 ms
    HungUp,    // the line is gone
    Failed,    // any other error of the device
};

class SerialPort {
  public:
    virtual ~SerialPort() = default;

    // The device path the port was opened at, e.g. /dev/ttyUSB0.
    virtual const std::string& Path() const = 0;

    // Sets the line speed with raw 8N1 framing; false when the driver refuses the speed.
    virtual bool SetBaudRate(std::int32_t baudRate) = 0;

    // Appends at most maxBytes of the bytes waiting in the input queue; never blocks.
    // False when reading failed or the line hung up; nothing waiting is not a failure.
    virtual bool ReadWaiting(std::string& data, std::size_t maxBytes) = 0;

    // Writes every byte, waiting for room in the output queue at most 100 ms per byte + 1000 ms.
    virtual PortWriteResult WriteAll(std::string_view data) = 0;

    // Waits until a byte is waiting, the time is over or the line hangs up.
    // Safe to call from a receive thread while another thread reads and writes.
    virtual PortWaitResult WaitReadable(std::chrono::nanoseconds timeout) = 0;

    // Drops every byte waiting in the input queue.
    virtual void DiscardInput() = 0;

    // True once the line has been seen hung up; it stays so until the port is closed.
    virtual bool IsHungUp() const = 0;
};

// A port handle: the port object, or null while closed. The handle variables belong to the
// callers; CommOpen creates the object and CommCloseHandle destroys it.
using CommHandle = SerialPort*;

}  // namespace zoptra

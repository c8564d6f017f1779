#pragma once
// The system calls the termios port makes on its terminal, behind one interface: the real one
// works on a file descriptor; the port's unit tests put a recording fake in its place
// (comm/testing/FakeTty.h) to see in which order the port writes, drains and changes the line.

#include <linux/serial.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <memory>

#include "comm/TtySpeeds.h"

namespace zoptra {

enum class DrainOutcome {
    Drained,   // the driver reported its transmitter empty
    TimedOut,  // the driver did not within the bound (a wedged driver or adapter)
    Failed,    // the call failed (the line is gone)
};

class TtyDevice {
  public:
    virtual ~TtyDevice() = default;

    // As write(2), read(2) and poll(2) on the one descriptor: -1 with errno on failure.
    virtual ssize_t Write(const char* data, std::size_t size) = 0;
    virtual ssize_t Read(char* data, std::size_t size) = 0;
    virtual int Poll(short events, short& revents, int timeoutMs) = 0;

    // Bytes waiting to be read (FIONREAD) and bytes the driver still holds to send (TIOCOUTQ);
    // false with errno set when the driver does not say.
    virtual bool InputWaiting(int& count) = 0;
    virtual bool OutputQueued(int& count) = 0;

    // tcdrain(): waits until the driver reports that everything written has left, at most
    // `bound` (a driver that never reports it cannot hold the caller).
    virtual DrainOutcome Drain(std::chrono::nanoseconds bound) = 0;

    virtual bool GetAttributes(termios& tio) = 0;
    virtual bool SetAttributes(const termios& tio) = 0;  // TCSANOW
    // Speeds given as numbers (termios2), which SetAttributes cannot set.
    virtual void SetNumberedSpeeds(const TtySpeeds& speeds) = 0;
    virtual void DiscardInput() = 0;
    virtual void SetSerial(const serial_struct& serial) = 0;

    // Gives the exclusive flag back (TIOCNXCL) and closes the descriptor, which releases the
    // lock as well. Called once, last.
    virtual void Release() = 0;
};

// The real terminal on an open descriptor; it owns fd from now on.
std::unique_ptr<TtyDevice> MakePosixTty(int fd);

}  // namespace zoptra

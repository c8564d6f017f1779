#pragma once
// The settings and the readings of the Win32 serial port that do not need a device: the device
// control block, the time-outs, what an error code says about the port, and how long the last
// bytes written still need on the wire. comm/Win32Port.cpp applies them to a real handle.

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "comm/PortOpener.h"

namespace zoptra {

// The driver's queues, in and out.
inline constexpr DWORD kWin32QueueBytes = 4096;

// The line at baudRate, 8 data bits, no parity, 1 stop bit, and no flow control of any kind
// (no CTS/DSR handshake, no XON/XOFF, DTR and RTS held on, no byte dropped, no abort on a line
// error). What the display's line needs is set; the rest of dcb is left as the driver had it.
void MakeLine8N1(DCB& dcb, std::int32_t baudRate);

// A read returns at once with what is waiting; a write may take 100 ms a byte plus 1000 ms.
COMMTIMEOUTS PortTimeouts();

// Why CreateFileW failed on a port: no such port, held by another program (Windows answers
// ERROR_ACCESS_DENIED for a port that is open elsewhere), or another reason.
PortOpenFailure FailureOfOpenError(DWORD error);

// True for the codes a port answers with once its adapter has gone (pulled USB cable, driver
// stopped): nothing will arrive on it again.
bool IsVanishedPortError(DWORD error);

}  // namespace zoptra

#pragma once
// untComm: the only code that touches the serial line. Every operation takes the port handle
// from its caller; the handle is a pointer to the port object (null = closed).

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "comm/PortOpener.h"
#include "comm/SerialPort.h"
#include "core/SystemLanguage.h"  // kLangChinesePrc selects the Chinese texts

namespace zoptra {

// Open-result codes of CommOpen.
inline constexpr std::uint8_t kCommAlreadyOpen = 0;
inline constexpr std::uint8_t kCommOpened = 1;
inline constexpr std::uint8_t kCommOpenFailed = 2;
inline constexpr std::uint8_t kCommSetupFailed = 3;
inline constexpr std::uint8_t kCommNoEvent = 4;  // text only

// The size of one read: a read never returns more.
inline constexpr std::size_t kCommReadBufferSize = 4096;

// Opens portName (a device path such as /dev/ttyUSB0) at baudRate, 8N1, exclusively.
// 0: handle was not null, nothing done; 1: opened, handle set; 2: open failed (missing, held
// by another handle or program, permission denied, not a terminal); 3: terminal set-up failed.
std::uint8_t CommOpen(CommHandle& handle, const std::u16string& portName, std::int32_t baudRate);

// Why the last CommOpen of this thread failed (None after a success or a code 0).
PortOpenFailure CommLastOpenFailure();

// An extra line for the user about an open failure, e.g. how to join the dialout group when
// permission was denied; empty when there is nothing to add.
std::u16string CommOpenFailureHint(std::uint16_t languageId, PortOpenFailure failure);
// The same for the port at portPath: a refused permission is explained by the device's owner,
// group and mode where joining a group would not help (a device of root's, mode 0600) or where
// the user joined it after this session began. The two-argument form knows no port.
std::u16string CommOpenFailureHint(std::uint16_t languageId, PortOpenFailure failure,
                                   const std::string& portPath);

// Destroys the port object if the handle is not null and sets the caller's variable to null.
void CommCloseHandle(CommHandle& handle);

// Sets the speed of an open port (8N1); does nothing for a null handle, reports nothing.
void CommSetBaudRate(CommHandle handle, std::int32_t baudRate);

// Writes all bytes. An empty string succeeds and sends nothing. Failures (false):
// null handle "3: 6"; the line hung up "Serial port disconnected !"; the driver took no bytes
// within 100 ms per byte + 1000 ms "Serial port write timed out !". Other errors count as "OK".
bool CommWriteOverlapped(CommHandle handle, std::string_view data, std::u16string& errText);

// head followed by tail as one write.
bool CommWrite(CommHandle handle, std::string_view head, std::u16string& errText,
               std::string_view tail = {});

// Replaces data with what is waiting (at most 4096 bytes) without blocking. At least one byte:
// true and "OK". Nothing waiting, a hung-up line or a null handle: false, empty data and
// "Failed to read data".
bool CommRead(CommHandle handle, std::string& data, std::u16string& errText);

// Waits for received bytes (the receive thread's wait, and the reply loops' wait between reads).
// A null handle counts as hung up.
PortWaitResult CommWaitReceive(CommHandle handle, std::chrono::nanoseconds timeout);

// Drops every received byte still waiting. Does nothing for a null handle.
void CommPurgeInput(CommHandle handle);

// True when the line behind the handle has hung up (or the handle is null): nothing will arrive.
bool CommIsHungUp(CommHandle handle);

// prefix + " " + the message of the code in the language + "!".
void CommErrorText(std::uint16_t languageId, std::uint8_t code, const std::u16string& prefix,
                   std::u16string& text);
std::u16string CommErrorText(std::uint16_t languageId, std::uint8_t code,
                             const std::u16string& prefix = {});

}  // namespace zoptra

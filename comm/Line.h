#pragma once
// The line to one display: where it goes (LineSettings) and the two handles that may be open
// on it, the display protocol's and the direct commands'. Whoever talks to the display owns a
// Line and hands it to every command; nothing about the line is kept process-wide. One thread
// at a time uses a Line; a job takes its settings by value when it begins.

#include <cstdint>
#include <string>

#include "comm/PortOpener.h"
#include "comm/SerialPort.h"
#include "core/SystemLanguage.h"

namespace zoptra {

// Where the line goes: the port, the operator's speed and the language of its texts.
struct LineSettings {
    std::u16string port;           // a device path, e.g. /dev/ttyUSB0; empty: none chosen
    std::int32_t baudRate = 9600;  // the PC port's speed in bit/s
    std::uint16_t language = kLangEnglishUs;  // kLangChinesePrc selects the Chinese texts
};

struct Line {
    Line() = default;
    explicit Line(LineSettings s) : settings(std::move(s)) {}
    // Closes both handles.
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    LineSettings settings;
    CommHandle display = nullptr;  // the display protocol's handle (protocol/LcdPort.h)
    CommHandle direct = nullptr;   // the direct commands' handle (comm/Vfd.h)
    // Why the last opening of the display handle failed; None after an opening, and when no
    // open was tried (an empty port name).
    PortOpenFailure lastOpenFailure = PortOpenFailure::None;
};

}  // namespace zoptra

#pragma once
// The process-wide connection values. The main window writes them (user-interface thread);
// every display command and direct command reads them when it opens the port.

#include <cstdint>
#include <string>

namespace zoptra {

extern std::u16string CommPortName;  // a device path, e.g. /dev/ttyUSB0; empty: none chosen
extern std::int32_t CommBaudRate;    // the PC port's speed in bit/s
extern std::uint16_t SysLangID;      // the system language identifier; 0x0804 selects Chinese

}  // namespace zoptra

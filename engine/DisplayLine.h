#pragma once
// What the engine needs of the line to the display: the exchanges of the display protocol that
// a job uses, and the raw port operations of its receive path. The tool's line goes through the
// protocol layer (MakeProtocolLine); tests put a scripted line behind the same interface.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "comm/Line.h"
#include "core/Result.h"
#include "engine/SettingCommand.h"

namespace zoptra {

class DisplayLine {
  public:
    virtual ~DisplayLine() = default;

    // Job preamble and the exchanges around an item; engine thread, while no receive thread
    // and no worker runs.
    virtual Status CheckDevice() = 0;  // the authentication handshake
    // The key file's warning of the last CheckDevice (readable by group or others), for the
    // operator; empty when there is none.
    virtual std::u16string KeyFileWarning() { return {}; }
    // A remark about the line since the last Open for the job's log (the adapter's latency
    // timer could not be lowered ...); empty when there is none.
    virtual std::u16string LineNote() { return {}; }
    virtual bool IsOpen() = 0;
    virtual Status Open() = 0;  // at the operator's port and speed
    virtual Status WaitDevice(bool keepOpen) = 0;
    // WaitDevice(false) that gives up between two probes once `stop` says so (All Download
    // broken off). A line that cannot be stopped waits as WaitDevice does.
    virtual Status WaitDeviceUnless(const std::function<bool()>& stop) {
        (void)stop;
        return WaitDevice(false);
    }
    virtual void Close() = 0;
    virtual std::int32_t OperatorBaudRate() = 0;
    virtual void SetDisplayLinkSpeed(std::int32_t baudRate) = 0;  // the display's end
    virtual void SetPortBaudRate(std::int32_t baudRate) = 0;      // the PC's end
    virtual Status StartDownload(std::string_view addressHex, std::string_view sizeHex) = 0;
    virtual Status MakeFile(std::string_view fileName, std::string_view sizeDecimal,
                            std::string_view crcDecimal) = 0;
    virtual Status WaitUpgradeReady() = 0;
    virtual void RestartDisplay() = 0;
    virtual std::uint32_t FirmwareVersion() = 0;
    // One setting command of "All Download" (it opens and closes the port itself). A command
    // that the display echoes fails without its echo; the others fail only when they cannot be
    // written.
    virtual Status SendSetting(const SettingCommand& command) = 0;

    // The answer to a block request (engine thread, from the receive path).
    virtual void SendBlock(std::string_view blockField, std::string_view block) = 0;
    // Raw bytes: the start command, the firmware announcement, the pieces of a file (the
    // worker). A failure carries the text of the write.
    virtual Status Write(std::string_view bytes) = 0;
    // The CRC report after a file (the worker).
    virtual Status WaitCrcReport(std::string_view expectedDecimal) = 0;

    // The receive path. WaitReadable runs on the receive thread while the engine's thread
    // reads and writes; ReadWaiting appends at most 4096 bytes and never blocks.
    virtual PortWaitResult WaitReadable(std::chrono::nanoseconds timeout) = 0;
    virtual bool ReadWaiting(std::string& chunk) = 0;
    virtual bool IsHungUp() = 0;
};

// The line of the tool: the display port of the protocol layer on line, at its port and speed.
std::unique_ptr<DisplayLine> MakeProtocolLine(Line& line);

}  // namespace zoptra

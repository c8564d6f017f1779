#pragma once
// The flows of the fault matrix, each run once against a display on a simulated line, and what
// the tool did in the end.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineHost.h"
#include "tests/faults/SimulatedLine.h"

namespace zoptra::faults {

enum class Flow {
    Sweep,           // Connect: identify at each of the five speeds until a display answers
    SettingEcho,     // a setting command the display echoes (header text colour)
    ReadBack,        // the display's configuration answer read into the settings record
    Authentication,  // the challenge handshake
    BlockDownload,   // a font by block requests (row 1)
    MakeFile,        // a font as a named file (row 5)
    Firmware,        // a firmware update by wake-up, announcement and block requests (row 2)
    FirmwareFile,    // a firmware update as a named file (row 5 at version 13)
    QrPicture,       // a QR picture as a one-bit bitmap at 115200 baud (row 0)
};

const char* FlowName(Flow flow);

// What the operator would see, and what the tool left behind.
struct Outcome {
    bool ok = false;
    std::u16string text;                   // errText of a command, the box that ended a job
    std::vector<std::u16string> attempts;  // the sweep: each speed's text
    int modelRow = -1;                     // the sweep
    std::optional<JobResult> job;          // the engine flows
    int jobsFinished = 0;
    std::vector<bool> enabledStates;
    std::vector<std::u16string> logLines;  // the transfer log
    std::vector<std::u16string> protocolLog;
    DisplayKeys keys;                // the keys of the display the flow talked to
    Clock::duration elapsed{};       // on the test's clock (polled flows)
    bool displayStoredItem = false;  // the item the flow sent is in the display, complete
    int qrCode = -1;
    bool recordChanged = false;       // the read-back changed the settings record
    bool recordIsDisplays = false;    // ... to exactly the display's settings
    bool portOpenAfterwards = false;  // the tool's display handle once the flow is over
};

struct FlowSetup {
    DisplayFaults faults;
    std::chrono::milliseconds watchdog{300};  // engine flows
    // The cable is pulled after the flow has written this many bytes (counted from the start
    // of the picture for the QR flow).
    std::optional<std::size_t> cutAfterBytes;
};

// The model row, speed and firmware of the display each flow talks to.
DisplaySimulatorOptions DisplayFor(Flow flow, const DisplayFaults& faults);

// Runs the flow on a fresh simulated display; installs its own clock, port and key file.
Outcome RunFlow(Flow flow, const FlowSetup& setup);

}  // namespace zoptra::faults

#pragma once
// A virtual display on a pseudo-terminal: one DisplaySimulator, a fresh pty and a background
// thread that reads the line concurrently, hands the bytes to the simulator and writes its
// answers back. The tool opens PortPath() like any serial port.
//
//   VirtualDisplay display({.modelName = "TQ410-MKB", .baud = 19200, .keys = keys});
//   if (!display.Start(&err)) ...;
//   line.settings.port = display.PortPath();
//
// The pty shares its termios with the tool's end, so the display sees the speed the tool set;
// bytes written while the tool's speed is not the display's own are ignored, and answers due
// while the speeds differ are lost. Optionally the line is paced at the real baud rate (each
// byte takes ten bit times, both directions) and each answer waits a turnaround delay first.
// The destructor stops the thread, closes the pty and removes the port link.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "tools/vdisplay/DisplaySimulator.h"

namespace zoptra {

struct VirtualDisplayOptions {
    std::string modelName = "TQ410-MK";
    unsigned firmwareVersion = 14;
    unsigned baud = 9600;
    // The speed the tool finds the line at when it opens it (0: the display's own). A pty that
    // nobody set up is at 38400, whatever the display behind it works at.
    unsigned foundBaud = 0;
    DisplayKeys keys;  // empty fields: GenerateDisplayKeys() is used
    std::optional<TDisplayInfo> settings;
    DisplayFaults faults;
    bool pace = false;                        // pace both directions at the line speed
    std::chrono::milliseconds turnaround{0};  // before every answer
    bool registerPort = true;                 // the link under VirtualPortDirectory()
    // Gets a line for every message taken in ("in"), every answer written ("out"), lost at
    // another speed ("lost") and every run of bytes that came at another speed ("garbled"),
    // each after MonotonicStamp() (core/Log.h); called on the display's thread.
    std::function<void(const std::string& line)> trace;
    // The display's own clock runs this many times faster than real time: its pacing, its
    // pauses and its give-up rule all count on it. Tests raise it so that seconds of a paced
    // line pass in a fraction of a second; 1 everywhere else.
    unsigned clockRate = 1;
    // The display's log of what reached it (DisplaySimulatorOptions::journal); called on the
    // display's thread.
    std::function<void(const std::string&)> journal;
};

class VirtualDisplay {
  public:
    explicit VirtualDisplay(VirtualDisplayOptions options);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Opens the pty, registers the link and starts the thread. False with a text on failure.
    bool Start(std::string* error = nullptr);
    // Stops the thread and closes everything; called by the destructor.
    void Stop();

    // The path the tool opens (/dev/pts/N).
    std::string PortPath() const;
    // The registered link (<dir>/<MODEL>-<pid>), empty when not registered.
    std::string LinkPath() const;

    // Waits until every byte the tool has written so far has been taken in and every answer
    // has gone out, at most `limit`. True when that state was reached.
    bool WaitQuiet(std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

    // Snapshots of the simulator's state (copies; safe from any thread).
    TDisplayInfo Settings() const;
    DisplayScreen Screen() const;
    unsigned FirmwareVersion() const;
    unsigned LineBaud() const;
    TransferPhase Phase() const;
    DisplayCounters Counters() const;
    std::map<std::uint32_t, std::string> Flash() const;
    std::map<std::string, std::string> Files() const;
    DisplayKeys Keys() const;
    void SetFaults(DisplayFaults faults);

    // Draws what the display shows (header, main text and footer areas in their colours, the
    // last text, a stored picture, the QR area) into a PNG file. False with a text on failure.
    bool RenderPng(const std::filesystem::path& file, std::string* error = nullptr) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Fresh random keys (16 letters and digits each, from the system's secure generator).
DisplayKeys GenerateDisplayKeys();

// Writes a key file for keys (mode 0600 from its creation on, replaced atomically). False with
// a text on failure.
bool WriteDisplayKeyFile(const std::filesystem::path& file, const DisplayKeys& keys,
                         std::string* error = nullptr);

// The key file of a display that made its own keys: vdisplay-keys-<pid>.conf beside the port
// links, in a folder that is the user's alone (refused, with nothing written, when it is not).
// path is set to the file's name.
bool WriteFreshDisplayKeyFile(const DisplayKeys& keys, std::filesystem::path& path,
                              std::string* error = nullptr);

}  // namespace zoptra

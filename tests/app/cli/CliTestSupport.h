#pragma once
// What the command-line tests share: zoptra-cli run in-process with captured streams, virtual
// displays on fresh pseudo-terminals with a key file of their own, and a clock that lets the
// waits of long transfers pass quickly.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "imaging/Pixels.h"
#include "tools/vdisplay/VirtualDisplay.h"

namespace zoptra::cli::testing {

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The Qt application object of the test program (created on first use).
void EnsureCoreApplication();

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
    // stdout as JSON objects, one per line; a line that does not parse fails the test.
    std::vector<nlohmann::json> JsonLines() const;
};

// zoptra-cli with these arguments, in this process; stdin is no terminal unless answers are
// given, which are then typed one per question.
CliRun RunCliInProcess(const std::vector<std::string>& args, std::vector<std::string> answers = {},
                       bool terminal = false);

// A folder of the test's own, removed at the end of the test program.
std::filesystem::path TempFolder();

// A virtual display of the model at the speed, registered nowhere, with its keys in a key file
// that ZOPTRA_KEY_FILE names.
std::unique_ptr<VirtualDisplay> StartDisplay(const std::string& model, unsigned baud,
                                             DisplayFaults faults = {},
                                             unsigned firmwareVersion = 14,
                                             std::optional<TDisplayInfo> settings = {});

// A virtual display of these options, registered nowhere, with its keys in that key file.
std::unique_ptr<VirtualDisplay> StartDisplay(VirtualDisplayOptions options);

// zoptra-cli as a process of its own. Its stdout and stderr go to the descriptors given, which
// SpawnCli then closes in this process (not the test's own stdout and stderr, which stay); -1
// leaves that descriptor closed in the program. The
// environment is this process's, with the changes given (an empty value removes a variable).
using EnvironmentChanges = std::vector<std::pair<std::string, std::string>>;
pid_t SpawnCli(const std::vector<std::string>& args, int out, int err,
               const EnvironmentChanges& environment = {});
// The same for another program of the build (the virtual display).
pid_t SpawnProgram(const char* program, const std::vector<std::string>& args, int out, int err,
                   const EnvironmentChanges& environment = {});

// How a zoptra-cli process ended: its exit status, or 128 plus the signal that ended it. The
// guard kills a process that does not end (the test then sees SIGKILL).
int WaitExit(pid_t pid, std::chrono::seconds guard = std::chrono::seconds(120));

// A file of the test folder, opened for writing (created or emptied), and read back.
int OpenForOutput(const std::string& name);
std::string ReadTestFile(const std::string& name);

// A picture written to the test folder as a PNG file named name; its path.
std::string WrittenPicture(const std::string& name, const Pixels& picture);

// Real time plus every wait asked for: a wait of d takes d / 50 of real time (10 ms at least), so
// that the seconds a real line needs pass in a fraction. On a real line a display answers well
// inside the tool's pauses; a display thread slowed down by a loaded machine may not answer
// inside that fraction, so a wait also lasts until every display the clock follows is quiet
// (it has taken in what the tool wrote and sent its answers), but never longer than d itself.
class QuickClock : public Clock {
  public:
    time_point Now() const override;
    void SleepFor(duration d) override;
    // Set up before the tool runs; the display must outlive the clock's use.
    void Follow(VirtualDisplay& display) { followed_.push_back(&display); }

  private:
    std::atomic<std::int64_t> skippedNs_{0};
    std::vector<VirtualDisplay*> followed_;
};

}  // namespace zoptra::cli::testing
